// The measurement request: asks the instrument to save its images, then sends it the
// measurement's settings, over the current session.
#pragma once

#include <string>

class Fl_Widget;

// The addresses the request's headers declare as sender and receiver.
extern const std::string sourceIp;
extern const std::string destinationIp;

// Sends the save request and the measurement configuration, in that order, on the current
// session, without waiting for the peer. Without an open connection says so and sends nothing;
// the outcome shows in the Configuration Manager's status line.
void takeMeasurement_cb(Fl_Widget* widget, void* unused);
