#pragma once

// Builds the hidden top-level "Filter Window".
void buildFilterWindow();
