// Listing a project's batches as "View Batches" does (the summary with the band values of its
// "EC_RM_O_ROUGH" batches), in a project of 10,000 batches against one of 1,000 listed ten times:
// the same number of batches per iteration, so a list that grows linearly gives a ratio near 1.
// And the same 10,000 batches from a PostgreSQL server of the benchmark's own (on a Unix socket)
// against the SQLite file.
#include "bench/quiet_cout.h"
#include "bench/ratio_main.h"
#include "data/store/batch_statements.h"
#include "data/store/measurement_database.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A project file of `batches` batches, two "EC_RM_O_ROUGH" measurements each with their band
// rows, in the projects folder; its name.
std::string writeProject(int batches) {
    const std::string name = "bench" + std::to_string(batches);
    const std::string path = std::string(std::getenv("ZELVAR_PROJECTS_DIR")) + "/" + name + ".db";
    fs::remove(path);
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    std::string sql =
        "BEGIN;"
        "CREATE TABLE MEASUREMENTS(MEAS_ID INTEGER PRIMARY KEY, DATE TEXT, TIME TEXT, BATCH "
        "INTEGER, COUNT INTEGER, QC_ALGO_TYPE TEXT, FILEPATH TEXT);"
        "CREATE TABLE EC_RM_O_ROUGH_Results(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER, "
        "B1_Filter_Type TEXT, B2_Filter_Type TEXT, B1_Low_Limit REAL, B1_High_Limit REAL, "
        "B2_Low_Limit REAL, B2_High_Limit REAL, B1_Sa REAL, B1_Rax REAL, B1_Ray REAL, B1_Rsm "
        "REAL, B2_Sa REAL, B2_Rax REAL, B2_Ray REAL, B2_Rsm REAL);"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
        std::to_string(2 * batches) +
        ") INSERT INTO MEASUREMENTS(DATE, TIME, BATCH, COUNT, QC_ALGO_TYPE) SELECT "
        "'2024/03/09', printf('%08d', i), i / 2, i % 2 + 1, 'EC_RM_O_ROUGH' FROM n;"
        "INSERT INTO EC_RM_O_ROUGH_Results SELECT NULL, MEAS_ID, '0', '1', 0.8, 2.5, 2.5, 8, "
        "1, 2, 3, 0.25, 5, 6, 7, 1.5 FROM MEASUREMENTS;"
        "COMMIT;";
    sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr);
    return name;
}

struct ProjectsFolder {
    ProjectsFolder() {
        std::string pattern = (fs::temp_directory_path() / "zelvar-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
        setenv("ZELVAR_PROJECTS_DIR", path.c_str(), 1);
    }
    ~ProjectsFolder() { fs::remove_all(path); }
    std::string path;
};

// Lists the store's current project `times` times per iteration, as the browser does.
void listTimes(benchmark::State& state, MeasurementDatabase& store, int batches, int times) {
    const bench::QuietCout quiet;
    for (auto _ : state) {
        for (int k = 0; k < times; ++k) {
            for (std::vector<std::string>* column : store.batchColumns()) {
                column->clear();
            }
            store.loadBatchSummary(zelvar::batchSummaryStatement);
        }
        benchmark::DoNotOptimize(store.batches.data());
    }
    if (store.batches.size() != static_cast<std::size_t>(batches)) {
        state.SkipWithError("the summary did not list every batch");
    }
}

void listBatches(benchmark::State& state) {
    static const ProjectsFolder folder;
    const auto batches = static_cast<int>(state.range(0));
    const auto times = static_cast<int>(state.range(1));
    MeasurementDatabase store;
    store.currentProject = writeProject(batches);
    listTimes(state, store, batches, times);
}

// A PostgreSQL server in a temporary folder for the run, stopped at its end.
struct Server {
    Server() {
        std::string pattern = (fs::temp_directory_path() / "zelvar-bench-server-XXXXXX").string();
        state = std::string(mkdtemp(pattern.data())) + "/state";
        control("start");
        std::ifstream in(state);
        std::string folder;
        std::getline(in, folder);
        uri = "postgresql:///postgres?host=" + folder + "&user=postgres";
    }
    ~Server() {
        control("stop");
        fs::remove_all(fs::path(state).parent_path());
    }
    void control(const char* action) const {
        const std::string command =
            std::string(ZELVAR_STORE_SERVER_SCRIPT) + " " + action + " " + state + " >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::abort();
        }
    }
    std::string state;
    std::string uri;
};

// The same project as writeProject on the server, through the store's own tables.
std::string writeServerProject(const std::string& uri, int batches) {
    MeasurementDatabase store;
    store.useStore(uri);
    const std::string name = "bench" + std::to_string(batches);
    {
        const bench::QuietCout quiet;
        store.createProject(name);
    }
    const std::unique_ptr<PGconn, void (*)(PGconn*)> db(PQconnectdb(uri.c_str()), PQfinish);
    const std::string count = std::to_string(2 * batches);
    const std::string sql =
        "SET search_path TO \"project:" + name +
        "\";"
        "CREATE TABLE MEASUREMENTS(MEAS_ID BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
        "DATE TEXT COLLATE \"C\", TIME TEXT COLLATE \"C\", BATCH BIGINT, COUNT BIGINT, "
        "QC_ALGO_TYPE TEXT COLLATE \"C\", FILEPATH TEXT COLLATE \"C\");"
        "CREATE TABLE EC_RM_O_ROUGH_Results(ID BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY "
        "KEY, MEAS_ID BIGINT, B1_Filter_Type TEXT, B2_Filter_Type TEXT, B1_Low_Limit DOUBLE "
        "PRECISION, B1_High_Limit DOUBLE PRECISION, B2_Low_Limit DOUBLE PRECISION, B2_High_Limit "
        "DOUBLE PRECISION, B1_Sa DOUBLE PRECISION, B1_Rax DOUBLE PRECISION, B1_Ray DOUBLE "
        "PRECISION, B1_Rsm DOUBLE PRECISION, B2_Sa DOUBLE PRECISION, B2_Rax DOUBLE PRECISION, "
        "B2_Ray DOUBLE PRECISION, B2_Rsm DOUBLE PRECISION);"
        "INSERT INTO MEASUREMENTS(DATE, TIME, BATCH, COUNT, QC_ALGO_TYPE) SELECT '2024/03/09', "
        "lpad(i::text, 8, '0'), i / 2, i % 2 + 1, 'EC_RM_O_ROUGH' FROM generate_series(0, " +
        count +
        " - 1) i;"
        "INSERT INTO EC_RM_O_ROUGH_Results(MEAS_ID, B1_Filter_Type, B2_Filter_Type, "
        "B1_Low_Limit, B1_High_Limit, B2_Low_Limit, B2_High_Limit, B1_Sa, B1_Rax, B1_Ray, "
        "B1_Rsm, B2_Sa, B2_Rax, B2_Ray, B2_Rsm) SELECT MEAS_ID, '0', '1', 0.8, 2.5, 2.5, 8, 1, "
        "2, 3, 0.25, 5, 6, 7, 1.5 FROM MEASUREMENTS;"
        "ANALYZE;";
    PQclear(PQexec(db.get(), sql.c_str()));
    return name;
}

void listBatchesOnServer(benchmark::State& state) {
    static const Server server;
    const auto batches = static_cast<int>(state.range(0));
    MeasurementDatabase store;
    store.useStore(server.uri);
    store.currentProject = writeServerProject(server.uri, batches);
    listTimes(state, store, batches, 1);
}

// 10,000 batches once against 1,000 batches ten times.
BENCHMARK(listBatches)->Args({10000, 1})->Args({1000, 10})->Unit(benchmark::kMillisecond);
const bench::Ratio listRatio{"batch_list_10000_vs_1000", "listBatches/10000/1",
                             "listBatches/1000/10"};
// The same 10,000 batches from the server against the SQLite file.
BENCHMARK(listBatchesOnServer)->Arg(10000)->Unit(benchmark::kMillisecond);
const bench::Ratio serverRatio{"batch_listing_postgres_vs_sqlite", "listBatchesOnServer/10000",
                               "listBatches/10000/1"};

} // namespace
