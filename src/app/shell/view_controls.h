// The tool column's view controls: camera reset, height scale (slider, field, plus and minus),
// heat map on and off, and the automatic or manual height crop with its two fields. Each only
// changes the view through its named setters and brings the controls in step.
#pragma once

class Fl_Widget;

// Reset button: the view from straight above at zoom 1 with the automatic scale.
void resetView_cb(Fl_Widget* widget, void* unused);

// Scale slider (user data 0) and the minus (-1) and plus (1) buttons: a scale set by hand.
void scale_cb(Fl_Widget* widget, void* direction);

// Scale field, on Enter: the typed scale, kept within (0, maximum].
void scaleInput_cb(Fl_Widget* widget, void* unused);

// Heat-map toggle: heat-map colours with the key, or the folder's camera image (else the image
// picked in the "BMPs" menu, or grey).
void heatmapToggle_cb(Fl_Widget* widget, void* unused);

// Crop fields (user data 1, on every change): the manual crop range from the fields. Crop button
// and the open action (4): switches between automatic crop (the fields show the surface's true
// extremes, inactive) and manual crop (the fields set the range).
void crop_cb(Fl_Widget* widget, void* mode);

// After each rebuild of the model: in automatic crop the fields show its true extremes.
void showTrueExtremes();

// After each rebuild of the model: the scale slider and field show the scale the view draws,
// which the camera image's flat scale or the automatic scale may have changed.
void showDrawnScale();
