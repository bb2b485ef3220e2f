#pragma once

// Builds the hidden "About" window: logo, credits and licence, version and contact lines.
void buildAboutWindow();
