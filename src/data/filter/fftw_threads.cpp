#include "data/filter/fftw_handles.h"

#include <pthread.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace zelvar {

namespace {

struct Job {
    void* (*work)(char*);
    char* data;
};

void* runJob(void* job) {
    const Job& part = *static_cast<const Job*>(job);
    return part.work(part.data);
}

// FFTW's own thread pool waits for ever for a worker whose thread could not be created; this
// loop never waits for a thread that was not started.
void parallelLoop(void* (*work)(char*), char* jobData, std::size_t jobSize, int jobs, void*) {
    runParallelJobs(work, jobData, jobSize, jobs);
}

} // namespace

int threadsThatFit(int64_t spareBytes) {
    const auto cores = static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency()));
    const int64_t workers = std::max<int64_t>(spareBytes, 0) / workerBytes;
    return static_cast<int>(std::min(cores, 1 + workers));
}

void planWithThreads(int threads) {
    static std::once_flag threadsReady;
    static bool threadsWork = false;
    std::call_once(threadsReady, [] {
        threadsWork = fftw_init_threads() != 0;
        if (threadsWork) {
            fftw_threads_set_callback(parallelLoop, nullptr);
        }
    });
    if (threadsWork) {
        fftw_plan_with_nthreads(std::max(threads, 1));
    }
}

void runParallelJobs(void* (*work)(char*), char* jobData, std::size_t jobSize, int jobs) {
    std::vector<Job> parts;
    std::vector<pthread_t> started;
    int next = 1; // job 0 is the calling thread's
    try {
        // Reserved first: a part's address is handed to its thread and must not move.
        parts.reserve(static_cast<std::size_t>(std::max(jobs, 0)));
        started.reserve(parts.capacity());
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, workerStackBytes);
        for (; next < jobs; ++next) {
            parts.push_back({work, jobData + static_cast<std::size_t>(next) * jobSize});
            pthread_t thread;
            if (pthread_create(&thread, &attributes, runJob, &parts.back()) != 0) {
                break;
            }
            started.push_back(thread);
        }
        pthread_attr_destroy(&attributes);
    } catch (const std::bad_alloc&) {
        // No room to keep track of threads: no thread was started.
    }
    if (jobs > 0) {
        work(jobData);
    }
    // The jobs no thread was started for.
    for (int job = next; job < jobs; ++job) {
        work(jobData + static_cast<std::size_t>(job) * jobSize);
    }
    for (const pthread_t thread : started) {
        pthread_join(thread, nullptr);
    }
}

} // namespace zelvar
