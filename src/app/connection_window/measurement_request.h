// The measurement request: asks the instrument to save its images, then sends it the
// measurement's settings, over the current session.
#pragma once

#include <functional>
#include <string>

class NetworkSession;

// The addresses the request's headers declare as sender and receiver.
extern const std::string sourceIp;
extern const std::string destinationIp;

// Where the outcome shows: `show` puts a line in the Configuration Manager's status line, `say`
// writes it to standard output as well.
struct StatusLine {
    std::function<void(const std::string&)> show;
    std::function<void(const std::string&)> say;
};

// Sends the save request and the measurement configuration, in that order, on the session (null
// when there is none), without waiting for the peer. Without an open connection says so and
// sends nothing; the outcome shows in the status line.
void requestMeasurement(NetworkSession* session, const StatusLine& status);
