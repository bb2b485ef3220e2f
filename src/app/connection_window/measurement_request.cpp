/*
 * Sends a measurement request over the current NetworkSession. It first sends a save-image request
 * with an empty payload, then the measurement configuration copied into a second buffer; each is
 * built into a KISS-wrapped message and queued on the link. Every step is reported to standard
 * output, the console window and the session's own console, and one summary line goes to the
 * StatusLine. Nothing is sent unless the link is in the connected state, and sending never waits
 * for the peer.
 */
#include "app/connection_window/measurement_request.h"

#include "app/connection_window/network_session.h"
#include "app/shell_state/main_ui.h"
#include "data/records/measurement_config.h"
#include "link/framing/link_address.h"
#include "link/framing/message_frame.h"
#include "platform/log_line.h"

#include <FL/Fl_Text_Buffer.H>

#include <algorithm>
#include <array>
#include <optional>
#include <span>

const std::string sourceIp = "127.0.0.1";
const std::string destinationIp = "127.0.0.1";

namespace {

// Standard output, the console window and the session's console.
void report(NetworkSession* session, const std::string& line) {
    logLine(line);
    printConsole(line.c_str());
    // A null session has no console, but the line still reaches standard output and the console
    // window.
    if (session != nullptr) {
        session->note(line);
    }
}

// A KISS-wrapped message from the request's addresses, built in the buffer that holds its
// payload; nothing when the addresses or the size are refused.
std::optional<std::span<const uint8_t>> requestMessage(MessageKind kind, std::span<uint8_t> buffer,
                                                       std::size_t payloadLength) {
    // Both addresses are parsed again for every message; if either fails to parse, no message of
    // the request can be built.
    const auto source = parseIpAddress(sourceIp);
    const auto destination = parseIpAddress(destinationIp);
    if (!source || !destination) {
        logLine("The request's addresses are not IPv4 addresses.");
        return std::nullopt;
    }
    // payloadLength counts the bytes already at the start of the buffer. On success the returned
    // length covers the whole wrapped message, and the buffer is trimmed to that length.
    const auto length = buildMessage(*source, *destination, 0, kind.type, kind.id, buffer,
                                     payloadLength, Wrapping::kiss);
    if (!length) {
        return std::nullopt;
    }
    return buffer.first(*length);
}

// Empty when the message was handed to the link, else why it was not.
std::string sendFailure(NetworkSession& session, std::optional<std::span<const uint8_t>> message) {
    if (!message) {
        return "the message could not be built";
    }
    // queueFull and notConnected each yield a reason. An outcome the switch does not list also
    // ends with the closed-connection text.
    switch (session.send(*message)) {
    case zelvar::SendOutcome::queued:
        return "";
    case zelvar::SendOutcome::queueFull:
        return "the instrument is not reading what is sent";
    case zelvar::SendOutcome::notConnected:
        break;
    }
    return "the connection to the instrument is closed";
}

// Why no request can be sent now, or nothing.
std::optional<std::string> unconnected(const NetworkSession* session) {
    if (session == nullptr) {
        return "No connection to the instrument";
    }
    // Resolving and connecting are reported as not open yet. Closed, and any state the switch does
    // not list, is reported as closed.
    switch (session->link().state()) {
    case zelvar::LinkState::connected:
        return std::nullopt;
    case zelvar::LinkState::resolving:
    case zelvar::LinkState::connecting:
        return "The connection to the instrument is not open yet";
    case zelvar::LinkState::closed:
        break;
    }
    return "The connection to the instrument is closed";
}

} // namespace

void requestMeasurement(NetworkSession* session, const StatusLine& status) {
    if (const auto why = unconnected(session)) {
        const std::string line = *why + ": the measurement was not requested.";
        report(session, line);
        status.show(line);
        return;
    }
    // The main view and its status text change before anything is sent, even when both sends then
    // fail.
    mainUi.statusBuffer->text("Taking Measurement...");
    mainUi.showView();

    // The save request carries no payload; this buffer only gives the message room for its header
    // and wrapping.
    std::array<uint8_t, 4096> saveBuffer{};
    const std::string saveFailure =
        sendFailure(*session, requestMessage(SAVE_IMAGE_REQUEST, saveBuffer, 0));
    // A failed save request is reported but does not stop the configuration from being sent.
    if (saveFailure.empty()) {
        report(session, "Sent Save Image Request");
    } else {
        report(session, "Save Request message failed.");
        report(session, saveFailure);
    }

    const auto config = MeasurementConfig::measurementRequest().toBytes();
    std::array<uint8_t, 4096> configBuffer{};
    // The configuration bytes go at the start of the buffer because the message is built around a
    // payload already in place, so the configuration must fit in 4096 bytes.
    std::copy(config.begin(), config.end(), configBuffer.begin());
    const auto message = requestMessage(MEASUREMENT_CONFIG, configBuffer, config.size());
    logLine("Size of Measurement Config: ", config.size());
    logLine("Message_size: ", message ? message->size() : 0);
    const std::string configFailure = sendFailure(*session, message);
    if (configFailure.empty()) {
        report(session, "Measurement Request sent\n");
    } else {
        report(session, "Sending Failed: 1");
        report(session, configFailure);
    }
    // The save request's reason wins when both fail. For example, if the save is queued and the
    // configuration gets queueFull, the status reads "The measurement was not requested: the
    // instrument is not reading what is sent."
    const std::string& failure = saveFailure.empty() ? configFailure : saveFailure;
    status.say(failure.empty() ? "Requested a measurement from " +
                                     zelvar::describe(session->link().target()) + "."
                               : "The measurement was not requested: " + failure + ".");
}
