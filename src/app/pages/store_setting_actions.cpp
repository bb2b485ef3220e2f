/*
 * Reads the saved store setting for the settings window and applies a new one. A save is refused
 * while a store operation runs, or with the reason saveStoreSetting gives. The pages switch to the
 * new store only when ZELVAR_STORE is unset. connectStoreSetting puts both functions into the
 * settings window's two hooks.
 */
#include "app/pages/store_setting_actions.h"

#include "app/pages/store_wait.h"
#include "data/store/measurement_database.h"
#include "data/store/store_choice.h"
#include "platform/log_line.h"

#include <cstdlib>
#include <utility>

SavedStoreSetting storeSettingText() {
    zelvar::StoreSetting saved = zelvar::savedStoreSetting();
    // A setting read without a fault gives an empty fault text.
    return {std::move(saved.text), saved.fault.value_or("")};
}

StoreSettingOutcome applyStoreSettingText(const std::string& text) {
    // The store cannot change under a page action that is still waiting for it.
    if (zelvar::storeBusy()) {
        return {false, "Error, a database page is waiting for the store: save again when it has "
                       "its answer."};
    }
    if (const auto refusal = zelvar::saveStoreSetting(text)) {
        logLine("Store setting refused: ", *refusal);
        return {false, *refusal};
    }
    logLine("Store setting saved");
    if (std::getenv("ZELVAR_STORE") != nullptr) {
        return {true, "Saved. ZELVAR_STORE names the store while it is set, and wins."};
    }
    // An empty text selects the local files and any other text the database server, as the two
    // messages below tell the user.
    measurementDb.useStore(text);
    return {true, text.empty() ? "Saved: the measurement store is the files on this station."
                               : "Saved: the measurement store is the database server."};
}

void connectStoreSetting() {
    savedStoreText = storeSettingText;
    applyStoreSetting = applyStoreSettingText;
}
