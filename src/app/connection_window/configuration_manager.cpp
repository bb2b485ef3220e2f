/*
 * The Configuration Manager window: host, port and transport fields, a table of saved connections,
 * and buttons to save, load, delete, open, cancel or close a session and to request a measurement.
 * The one global instance builds every widget in its constructor, wires the callbacks with itself
 * as their data, and hides the window. The saved entries live in `saved`, which reloadSaved
 * refills from the connections file and which the table reads when it draws, so save and delete
 * reload after writing. Every status line passes through showConnectionStatus, which also enables
 * or disables Cancel and Close from the state of networkSession's link.
 */
#include "app/connection_window/configuration_manager.h"

#include "app/connection_window/measurement_request.h"
#include "app/connection_window/network_session.h"
#include "app/shell_state/outside_any_group.h"
#include "app/shell_state/window_place.h"
#include "link/framing/link_address.h"
#include "platform/log_line.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Table_Row.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <optional>
#include <string>
#include <utility>

// The single instance that the status functions and callbacks below reach; its constructor builds
// the whole window during static initialisation.
ConfigurationManager configurationManager;

namespace {

// The saved connections' names, one a row.
class SavedConfigsTable : public Fl_Table_Row {
  public:
    SavedConfigsTable(int x, int y, int w, int h, const char* label, ConfigurationManager& owner)
        : Fl_Table_Row(x, y, w, h, label), manager(owner) {
        type(SELECT_SINGLE);
        cols(1);
        col_width(0, w - 20);
        row_height_all(22);
    }

  protected:
    void draw_cell(TableContext context, int row, int, int x, int y, int w, int h) override {
        // The table may ask for header contexts or rows outside `saved` if its row count and
        // `saved` disagree; only real cells are painted.
        if (context != CONTEXT_CELL || row < 0 ||
            static_cast<std::size_t>(row) >= manager.saved.size()) {
            return;
        }
        // The clip keeps a long name from drawing into neighbouring cells.
        fl_push_clip(x, y, w, h);
        fl_color(row_selected(row) != 0 ? selection_color() : FL_BACKGROUND2_COLOR);
        fl_rectf(x, y, w, h);
        fl_color(FL_FOREGROUND_COLOR);
        fl_font(FL_HELVETICA, 14);
        fl_draw(manager.saved[static_cast<std::size_t>(row)].name.c_str(), x + 4, y, w - 8, h,
                FL_ALIGN_LEFT, nullptr, 0);
        fl_pop_clip();
    }

  private:
    ConfigurationManager& manager;
};

// The row the user selected; without one, says what to select a row for.
std::optional<std::size_t> selectedRow(ConfigurationManager& manager, const char* purpose) {
    // Returns the first selected row; SELECT_SINGLE allows at most one, and row_selected gives 1
    // only for a selected row.
    for (std::size_t row = 0; row < manager.saved.size(); ++row) {
        if (manager.savedConfigs->row_selected(static_cast<int>(row)) == 1) {
            return row;
        }
    }
    sayConnectionStatus(std::string("Select a saved connection to ") + purpose + ".");
    return std::nullopt;
}

void save_cb(Fl_Widget*, void* data) {
    auto& manager = *static_cast<ConfigurationManager*>(data);
    // The port is checked first, so a bad port writes nothing to the file.
    const auto port = parsePort(manager.portInput->value());
    if (!port) {
        sayConnectionStatus("Port must be a number from 1 to 65535.");
        return;
    }
    // Choice index 1 is UDP, matching the order "TCP", "UDP" added in the constructor; any other
    // index saves as TCP.
    const zelvar::SavedConnection connection{
        manager.nameInput->value(),
        {manager.hostnameInput->value(), *port,
         manager.connectionChoice->value() == 1 ? zelvar::Transport::udp : zelvar::Transport::tcp}};
    const std::string failure = zelvar::saveConnection(zelvar::connectionsFile(), connection);
    // Reloads even on failure so the table shows the file as it now is; a fault reported by
    // reloadSaved is then replaced by the line below.
    manager.reloadSaved();
    sayConnectionStatus(failure.empty() ? "Saved the connection " + connection.name + "."
                                        : failure);
}

void load_cb(Fl_Widget*, void* data) {
    auto& manager = *static_cast<ConfigurationManager*>(data);
    const auto row = selectedRow(manager, "load");
    if (!row) {
        return;
    }
    // The reference into `saved` is used before anything reloads, which would replace the vector.
    const zelvar::SavedConnection& connection = manager.saved[*row];
    manager.nameInput->value(connection.name.c_str());
    manager.hostnameInput->value(connection.target.host.c_str());
    manager.portInput->value(std::to_string(connection.target.port).c_str());
    manager.connectionChoice->value(connection.target.transport == zelvar::Transport::udp ? 1 : 0);
    sayConnectionStatus("Loaded the connection " + connection.name + ".");
}

void delete_cb(Fl_Widget*, void* data) {
    auto& manager = *static_cast<ConfigurationManager*>(data);
    const auto row = selectedRow(manager, "delete");
    if (!row) {
        return;
    }
    // Copied because reloadSaved replaces `saved`, and the status line still needs the name
    // afterwards.
    const std::string name = manager.saved[*row].name;
    const std::string failure = zelvar::deleteConnection(zelvar::connectionsFile(), name);
    manager.reloadSaved();
    sayConnectionStatus(failure.empty() ? "Deleted the connection " + name + "." : failure);
}

// "Cancel" gives up connecting, "Close Connection" closes the open connection; the link says
// which it did.
void endSession_cb(Fl_Widget*, void*) {
    // No session means there is nothing to cancel.
    if (networkSession != nullptr) {
        networkSession->cancel();
    }
}

bool linkIn(zelvar::LinkState state) {
    // False with no session, so both buttons end disabled.
    return networkSession != nullptr && networkSession->link().state() == state;
}

void activeWhen(Fl_Widget* widget, bool active) {
    if (active) {
        widget->activate();
    } else {
        widget->deactivate();
    }
}

} // namespace

ConfigurationManager::ConfigurationManager() {
    // A window of its own even if some group were open while static objects are made.
    const OutsideAnyGroup topLevel;
    window = new Fl_Window(550, 500, "Configuration Manager");
    hostnameInput = new Fl_Input(100, 25, 160, 25, "Hostname:");
    // Wide enough for a five-digit port.
    portInput = new Fl_Input(100, 55, 70, 25, "Port:");
    connectionChoice = new Fl_Choice(100, 85, 100, 25, "Connection:");
    connectionChoice->add("TCP");
    connectionChoice->add("UDP");
    connectionChoice->value(0);
    // The key path has no use yet: shown, but not to be edited.
    auto* keyPath = new Fl_Input(100, 115, 200, 25, "Key Path:");
    auto* chooseButton = new Fl_Button(320, 115, 80, 25, "Choose");
    nameInput = new Fl_Input(420, 145, 100, 25, "Name:");
    // Fl_Table_Row is a group that opens itself on construction; end() closes it so the buttons
    // below join the window, not the table.
    savedConfigs = new SavedConfigsTable(50, 175, 300, 275, "Saved Configs", *this);
    savedConfigs->end();
    auto* saveButton = new Fl_Button(370, 175, 75, 25, "Save");
    auto* loadButton = new Fl_Button(370, 205, 75, 25, "Load");
    auto* deleteButton = new Fl_Button(370, 235, 75, 25, "Delete");
    closeButton = new Fl_Button(370, 340, 170, 25, "Close Connection");
    auto* requestButton = new Fl_Button(370, 370, 170, 25, "Request Measurement");
    auto* connectButton = new Fl_Button(370, 400, 170, 25, "Open Connection");
    cancelButton = new Fl_Button(370, 430, 170, 25, "Cancel");
    statusBox = new Fl_Box(50, 457, 490, 42);
    statusBox->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    statusBox->labelsize(12);
    // Closes the window's group so no later widget is added to it.
    window->end();
    keyPath->deactivate();
    chooseButton->deactivate();

    // These alias the same widgets as the named inputs; launchSession reads the fields through
    // them.
    hostname = hostnameInput;
    port = portInput;
    connection = connectionChoice;
    saveButton->callback(save_cb, this);
    loadButton->callback(load_cb, this);
    deleteButton->callback(delete_cb, this);
    // Neither of these callbacks uses data, so none is passed.
    requestButton->callback(takeMeasurement_cb);
    connectButton->callback(openConnection_cb, this);
    cancelButton->callback(endSession_cb);
    closeButton->callback(endSession_cb);
    // Both start disabled; followLinkState enables them as the link changes.
    cancelButton->deactivate();
    closeButton->deactivate();
    window->hide();
}

void ConfigurationManager::show() {
    // The file is read afresh each time the window opens.
    reloadSaved();
    placeBelowMainMenu(*window, WindowSide::middle);
    window->show();
}

void ConfigurationManager::reloadSaved() {
    zelvar::SavedConnections read = zelvar::loadConnections(zelvar::connectionsFile());
    saved = std::move(read.entries);
    if (read.fault) {
        sayConnectionStatus(*read.fault);
    }
    savedConfigs->rows(static_cast<int>(saved.size()));
    // Clears any selection, since after a reload a row index may name a different entry.
    savedConfigs->select_all_rows(0);
    savedConfigs->redraw();
}

void ConfigurationManager::followLinkState() {
    // Cancel is live while resolving or connecting and Close only once connected; with no session
    // both are off.
    activeWhen(cancelButton,
               linkIn(zelvar::LinkState::resolving) || linkIn(zelvar::LinkState::connecting));
    activeWhen(closeButton, linkIn(zelvar::LinkState::connected));
}

void showConnectionStatus(const std::string& line) {
    Fl_Box& status = *configurationManager.statusBox;
    // A line too long for the window, such as one with a long host name, is whole here.
    status.copy_tooltip(line.c_str());
    status.copy_label(line.c_str());
    status.redraw();
    // Each status change also refreshes the buttons, so their state follows the link whenever a
    // line is shown.
    configurationManager.followLinkState();
}

void sayConnectionStatus(const std::string& line) {
    // Logs the line first, then shows it in the window.
    logLine(line);
    showConnectionStatus(line);
}

void takeMeasurement_cb(Fl_Widget*, void*) {
    // Passes both reporters, one that only shows a line and one that logs and shows it.
    requestMeasurement(networkSession, {showConnectionStatus, sayConnectionStatus});
}

void openConnection_cb(Fl_Widget* button, void* manager) {
    // launchSession ignores its first two arguments; only the manager is used.
    launchSession(button->top_window()->user_data(), button,
                  static_cast<ConfigurationManager*>(manager));
}

void launchSession(void*, Fl_Widget*, ConfigurationManager* manager) {
    const auto port = parsePort(manager->port->value());
    if (!port) {
        sayConnectionStatus("Port must be a number from 1 to 65535.");
        return;
    }
    const int transportIndex = manager->connection->value();
    // Only the two entries are valid; any other index, such as none chosen, stops here.
    if (transportIndex != 0 && transportIndex != 1) {
        sayConnectionStatus("Choose TCP or UDP.");
        return;
    }
    const zelvar::LinkTarget target{manager->hostname->value(), *port,
                                    transportIndex == 0 ? zelvar::Transport::tcp
                                                        : zelvar::Transport::udp};
    // The target is checked before any session is replaced, so a bad target leaves the current
    // session as it is.
    if (const auto fault = zelvar::targetFault(target)) {
        sayConnectionStatus(*fault);
        return;
    }
    replaceNetworkSession(new NetworkSession(sayConnectionStatus));
    networkSession->open(target);
    // Called right after open so Cancel is enabled while the new link resolves or connects.
    manager->followLinkState();
    logLine("Session Launched");
}
