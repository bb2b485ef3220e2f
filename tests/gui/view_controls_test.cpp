// The tool column's view controls in the running shell: the widgets call their actions, and each
// action leaves the view, its model and the controls as the user expects to find them.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/shell/edit_heatmap_window.h"
#include "app/shell/main_menu.h"
#include "app/shell/view_controls.h"
#include "app/shell_rules/view_control_rules.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/result_fixture.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/temp_folder.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Hor_Nice_Slider.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace shelltest::results;
using shelltest::press;
using shelltest::settle;
using shelltest::showAndSettle;
using shelltest::toolWidget;
using shelltest::userCode;

std::string fieldText(const Fl_Float_Input* field) {
    return field->value();
}

// A result whose rows all rise evenly from `first` at the left by `rise` (µm) to the right.
fs::path writeRowRamps(const fs::path& path, double first, double rise) {
    std::vector<double> heights;
    for (int row = 0; row < gridHeight; ++row) {
        for (int column = 0; column < gridWidth; ++column) {
            heights.push_back(first + rise * column / (gridWidth - 1));
        }
    }
    return testsupport::writeResFile(path,
                                     testsupport::doubleGridFile(gridWidth, gridHeight, heights));
}

class ViewControls : public testing::Test {
  protected:
    void SetUp() override {
        showAndSettle(mainUi.mainWindow);
        openFile(writeSlope(folder.file("slope.res")));
    }
    void TearDown() override {
        // Back to how the other tests expect the shell.
        if (!mainUi.heatmapShown) {
            press(toolWidget(heatmapToggle_cb, 1));
        }
        if (cropManual) {
            press(mainUi.cropButton);
        }
    }

    testsupport::TempFolder folder;
    GLWindow& view = *mainUi.glWindow;
};

TEST_F(ViewControls, ScaleButtonsFieldAndSliderSetTheScaleByHandWithoutARebuild) {
    const float defaultScale = view.defaultZScale;
    const float maxScale = view.maxZScale;
    struct Case {
        Fl_Widget* widget;
        const char* typed; // into the scale field before Enter
        double slid;       // the slider's value before it calls back
        float scale;
        std::string field;
    };
    const Case cases[] = {
        {toolWidget(scale_cb, 1), nullptr, 0.0, defaultScale * 1.05f,
         zelvar::scaleFieldText(defaultScale * 1.05f)},
        {toolWidget(scale_cb, -1), nullptr, 0.0, defaultScale,
         zelvar::scaleFieldText(defaultScale)},
        {mainUi.scaleInput, "5", 0.0, 5.0f, "5"},
        {mainUi.scaleInput, "1e9", 0.0, maxScale, zelvar::scaleFieldText(maxScale)},
        {mainUi.scaleInput, "-3", 0.0, 1e-9f, "0"},
        {mainUi.scaleSlider, nullptr, maxScale / 2, maxScale / 2,
         zelvar::scaleFieldText(maxScale / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        if (c.typed != nullptr) {
            mainUi.scaleInput->value(c.typed);
        }
        if (c.widget == mainUi.scaleSlider) {
            mainUi.scaleSlider->value(c.slid);
        }
        c.widget->do_callback();
        EXPECT_TRUE(view.modelBound) << "a scale change rebuilt the model";
        settle();
        EXPECT_FLOAT_EQ(view.zScale, c.scale);
        EXPECT_TRUE(view.manualScale);
        EXPECT_EQ(fieldText(mainUi.scaleInput), c.field);
        EXPECT_NEAR(mainUi.scaleSlider->value(), c.scale < 1e-6f ? 0.0 : c.scale, 1e-4);
        EXPECT_FLOAT_EQ(view.defaultZScale, defaultScale);
    }
}

TEST_F(ViewControls, ResetLooksStraightDownAtZoomOneWithTheAutomaticScale) {
    const float automatic = view.defaultZScale;
    struct Case {
        const char* what;
        bool moved;             // turned, panned and zoomed first
        const char* typedScale; // a scale set by hand first, or none
    };
    const Case cases[] = {
        {"turned, panned and zoomed", true, nullptr},
        {"scale set by hand", false, "3"},
        {"both", true, "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.moved) {
            view.camera.orientation =
                glm::angleAxis(1.1f, glm::normalize(glm::vec3{1.0f, 2.0f, 0.5f}));
            view.camera.zoom = 2.5f;
            view.camera.zoomStep = 0.2f;
            view.camera.eye = {0.0f, 0.0f, 2.5f};
            view.camera.panX = 0.1f;
            view.camera.panY = -0.2f;
        }
        if (c.typedScale != nullptr) {
            mainUi.scaleInput->value(c.typedScale);
            mainUi.scaleInput->do_callback();
            ASSERT_TRUE(view.manualScale);
        }

        press(toolWidget(resetView_cb, 4));
        const zelvar::CameraState& camera = view.camera;
        EXPECT_EQ(camera.orientation, (glm::quat{1.0f, 0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(camera.zoom, 1.0f);
        EXPECT_EQ(camera.zoomStep, 0.04f);
        EXPECT_EQ(camera.eye, glm::vec3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(camera.panX, 0.0f);
        EXPECT_EQ(camera.panY, 0.0f);
        // The frame drawn after the press looks from there.
        const glm::vec4 eye = glm::inverse(camera.viewMatrix) * glm::vec4{0.0f, 0.0f, 0.0f, 1.0f};
        EXPECT_NEAR(glm::length(glm::vec3(eye) - glm::vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-6f);
        EXPECT_FALSE(view.manualScale);
        EXPECT_FLOAT_EQ(view.zScale, automatic);
        EXPECT_EQ(fieldText(mainUi.scaleInput), zelvar::scaleFieldText(automatic));
        EXPECT_DOUBLE_EQ(mainUi.scaleSlider->value(), automatic);
    }
    // A load still makes its own reset: the tilted default view.
    openFile(writeSlope(folder.file("again.res")));
    EXPECT_EQ(view.camera.orientation, (glm::quat{0.786569f, -0.497528f, 0.220694f, 0.291666f}));
    EXPECT_EQ(view.camera.zoom, 1.0f);
}

// The "BMPs" item that is marked, "" when none is.
std::string markedImage() {
    for (int i = 0; i < mainUi.menuBar->size(); ++i) {
        const Fl_Menu_Item& item = mainUi.menuBar->menu()[i];
        if (item.callback() == bmpMenu_cb && item.value() != 0) {
            return item.label();
        }
    }
    return "";
}

void pickImage(const std::string& name) {
    const Fl_Menu_Item* item = mainUi.menuBar->find_item(("&BMPs/" + name).c_str());
    ASSERT_NE(item, nullptr) << name;
    testing::internal::CaptureStdout();
    mainUi.menuBar->picked(item);
    settle();
    testing::internal::GetCapturedStdout();
}

struct Image {
    const char* name;
    bool magenta; // else grey
};

void writeImages(const testsupport::TempFolder& folder, const std::vector<Image>& images) {
    for (const Image& image : images) {
        const uint8_t redBlue = image.magenta ? 255 : 128;
        writeImage(folder.file(image.name), redBlue, image.magenta ? 0 : 128, redBlue);
    }
}

TEST_F(ViewControls, HeatMapOffShowsTheCameraImageFlatInPlaceOfAPickAndOnBringsBackTheHeatMap) {
    struct Case {
        const char* what;
        std::vector<Image> images;
        const char* picked; // from the menu while the heat map is on, or none
        const char* shown;  // the image that colours the surface with the heat map off; none: grey
    };
    const Case cases[] = {
        {"camera image", {{"captured_white.bmp", true}}, nullptr, "captured_white.bmp"},
        {"camera image in place of a pick",
         {{"captured_white.bmp", true}, {"other.bmp", false}},
         "other.bmp",
         "captured_white.bmp"},
        {"a pick without a camera image", {{"other.bmp", true}}, "other.bmp", "other.bmp"},
        {"no camera image, nothing picked", {{"other.bmp", true}}, nullptr, nullptr},
        {"camera image in other letter case", {{"Captured_White.bmp", true}}, nullptr, nullptr},
    };
    Fl_Widget* toggle = toolWidget(heatmapToggle_cb, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder images;
        writeImages(images, c.images);
        openFile(writeSlope(images.file("slope.res")));
        const float automatic = view.zScale;
        if (c.picked != nullptr) {
            pickImage(c.picked);
            expectShown(viewShares().heat, true);
        }
        const std::string marked = c.picked != nullptr ? c.picked : "";
        EXPECT_EQ(markedImage(), marked);

        press(toggle);
        EXPECT_FALSE(mainUi.heatmapShown);
        EXPECT_FALSE(view.heatMap);
        EXPECT_FALSE(view.showKey);
        ASSERT_NE(toggle->image(), nullptr);
        EXPECT_EQ(toggle->image()->w(), 40);
        EXPECT_EQ(toggle->image()->h(), 36);
        if (c.shown != nullptr) {
            EXPECT_TRUE(view.manualScale);
            EXPECT_FLOAT_EQ(view.zScale, GLWindow::flatScale);
            EXPECT_EQ(view.res.chosenBitmap, images.file(c.shown).string());
        }
        // Only the image meant to show is magenta; the others are grey like a surface without
        // an image.
        Shares shares = viewShares();
        expectShown(shares.camera, c.shown != nullptr);
        expectShown(shares.grey, c.shown == nullptr);
        expectShown(shares.heat, false);
        // The switch leaves the menu's mark where the pick put it.
        EXPECT_EQ(markedImage(), marked);

        press(toggle);
        EXPECT_TRUE(mainUi.heatmapShown);
        EXPECT_TRUE(view.heatMap);
        EXPECT_TRUE(view.showKey);
        EXPECT_FALSE(view.manualScale);
        EXPECT_FLOAT_EQ(view.zScale, automatic);
        shares = viewShares();
        expectShown(shares.heat, true);
        expectShown(shares.camera, false);
    }
}

TEST_F(ViewControls, AfterAnOpenNoImageIsMarked) {
    struct Case {
        const char* what;
        bool heatMap;      // at the open
        bool pickedBefore; // an image picked in the result open before
    };
    const Case cases[] = {
        {"heat map on", true, false},
        {"heat map on, picked before", true, true},
        {"heat map off: the camera image shows", false, false},
        {"heat map off, picked before", false, true},
    };
    testsupport::TempFolder images;
    writeImages(images, {{"captured_white.bmp", true}, {"other.bmp", false}});
    const fs::path result = writeSlope(images.file("slope.res"));
    Fl_Widget* toggle = toolWidget(heatmapToggle_cb, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openFile(result);
        if (c.pickedBefore) {
            pickImage("other.bmp");
            ASSERT_EQ(markedImage(), "other.bmp");
        }
        if (mainUi.heatmapShown != c.heatMap) {
            press(toggle);
        }
        openFile(result);
        EXPECT_EQ(markedImage(), "");
        expectShown(viewShares().camera, !c.heatMap);
    }
}

TEST_F(ViewControls, AutomaticCropShowsTheTrueExtremesAndManualCropClampsAtEveryKeystroke) {
    // The slope runs from 0 to 63.8.
    EXPECT_FALSE(cropManual);
    EXPECT_EQ(fieldText(cropMaxInput), "63.80\xC2\xB5m");
    EXPECT_EQ(fieldText(cropMinInput), "0.00\xC2\xB5m");
    EXPECT_FALSE(cropMaxInput->active());
    EXPECT_FALSE(cropMinInput->active());

    press(mainUi.cropButton);
    EXPECT_TRUE(cropManual);
    EXPECT_TRUE(cropMaxInput->active());
    EXPECT_TRUE(view.surfaceModel.crop);
    EXPECT_FLOAT_EQ(view.surfaceModel.cropMax, 63.8f);
    EXPECT_FLOAT_EQ(view.zMax, 63.8f);
    ASSERT_NE(mainUi.cropButton->image(), nullptr);
    EXPECT_EQ(mainUi.cropButton->image()->w(), 40);

    // Typing into the field as a user does: each change re-clamps the surface, and the cursor
    // stays in the number, before the unit.
    cropMaxInput->value("12");
    cropMaxInput->do_callback();
    settle();
    EXPECT_EQ(fieldText(cropMaxInput), "12\xC2\xB5m");
    EXPECT_FLOAT_EQ(view.zMax, 12.0f);
    cropMaxInput->position(2);
    cropMaxInput->insert("5");
    settle();
    EXPECT_EQ(fieldText(cropMaxInput), "125\xC2\xB5m");
    EXPECT_FLOAT_EQ(view.surfaceModel.cropMax, 125.0f);
    cropMaxInput->cut(-1);
    cropMaxInput->cut(-1);
    settle();
    EXPECT_EQ(fieldText(cropMaxInput), "1\xC2\xB5m");
    EXPECT_FLOAT_EQ(view.zMax, 1.0f);
    cropMinInput->value("-2");
    cropMinInput->do_callback();
    settle();
    EXPECT_FLOAT_EQ(view.zMin, 0.0f);
    EXPECT_FLOAT_EQ(view.surfaceModel.cropMin, -2.0f);

    press(mainUi.cropButton);
    EXPECT_FALSE(cropManual);
    EXPECT_FALSE(view.surfaceModel.crop);
    EXPECT_FALSE(cropMaxInput->active());
    EXPECT_EQ(fieldText(cropMaxInput), "63.80\xC2\xB5m");
    EXPECT_EQ(fieldText(cropMinInput), "0.00\xC2\xB5m");
    EXPECT_FLOAT_EQ(view.zMax, 63.8f);
}

// Presses the button of the first message box that shows and keeps its text.
std::string answeredMessage;
void answerMessage(void*) {
    for (Fl_Window* window = Fl::first_window(); window != nullptr;
         window = Fl::next_window(window)) {
        if (window->modal() == 0) {
            continue;
        }
        Fl_Button* answer = nullptr;
        for (int i = 0; i < window->children(); ++i) {
            Fl_Widget* child = window->child(i);
            const std::string label = child->label() != nullptr ? child->label() : "";
            if (label.size() > answeredMessage.size()) {
                answeredMessage = label;
            }
            if (auto* button = dynamic_cast<Fl_Button*>(child);
                button != nullptr && button->visible() != 0 && answer == nullptr) {
                answer = button;
            }
        }
        if (answer != nullptr) {
            answer->do_callback();
            return;
        }
    }
}

// Switching to manual crop used to read the fields' one-decimal texts back, trimming the key
// from 1.53 to 1.50 and from -1.24 to -1.20; a top below the bottom clamped everything.
TEST_F(ViewControls, ManualCropKeepsTheKeysRangeAndRefusesATopBelowTheBottom) {
    openFile(writeRowRamps(folder.file("uneven.res"), -1.2437, 2.7749));
    const float top = view.zMax;
    const float bottom = view.zMin;
    EXPECT_FLOAT_EQ(top, 1.5312f);
    EXPECT_EQ(fieldText(cropMaxInput), "1.531\xC2\xB5m");
    EXPECT_EQ(fieldText(cropMinInput), "-1.244\xC2\xB5m");

    press(mainUi.cropButton);
    ASSERT_TRUE(cropManual);
    EXPECT_EQ(view.zMax, top);
    EXPECT_EQ(view.zMin, bottom);
    // A change to one field leaves the other's exact value alone.
    cropMaxInput->value("1.2");
    cropMaxInput->do_callback();
    settle();
    EXPECT_FLOAT_EQ(view.zMax, 1.2f);
    EXPECT_EQ(view.zMin, bottom);

    answeredMessage.clear();
    Fl::add_check(answerMessage);
    testing::internal::CaptureStdout();
    cropMaxInput->value("-2");
    cropMaxInput->do_callback();
    testing::internal::GetCapturedStdout();
    Fl::remove_check(answerMessage);
    settle();
    EXPECT_NE(answeredMessage.find("cannot be below"), std::string::npos) << answeredMessage;
    EXPECT_FLOAT_EQ(view.surfaceModel.cropMax, 1.2f);
    EXPECT_FLOAT_EQ(view.zMax, 1.2f);
    EXPECT_EQ(view.zMin, bottom);
    EXPECT_EQ(fieldText(cropMaxInput), "1.200\xC2\xB5m");
    EXPECT_EQ(fieldText(cropMinInput), "-1.244\xC2\xB5m");
}

// A surface from -123.4567 to -123.4 µm wants five decimals, more than the narrow fields hold:
// they show fewer, with the minus sign in sight, and their tooltips have every decimal; the
// range that crops stays the exact one.
TEST_F(ViewControls, CropFieldsShowTheirWholeValueAndCropByTheExactOne) {
    openFile(writeRowRamps(folder.file("deep.res"), -123.4567, 0.0567));
    const float top = view.zMax;
    const float bottom = view.zMin;
    struct Shown {
        Fl_Float_Input* field;
        float value;
        const char* tooltip;
    };
    const auto expectWhole = [](const Shown& shown) {
        SCOPED_TRACE(fieldText(shown.field));
        ASSERT_NE(shown.field->tooltip(), nullptr);
        EXPECT_STREQ(shown.field->tooltip(), shown.tooltip);
        const std::string text = fieldText(shown.field);
        ASSERT_EQ(text.front(), '-');
        EXPECT_TRUE(shelltest::showsWholeText(shown.field));
        // Read back, the text is the value rounded to the decimals it has.
        const std::string number = zelvar::withoutHeightUnit(text);
        const std::size_t point = number.find('.');
        const int decimals =
            point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
        EXPECT_LT(decimals, 5);
        EXPECT_NEAR(zelvar::leadingNumber(number), shown.value, 0.51 * std::pow(10.0, -decimals));
    };
    settle();
    expectWhole({cropMaxInput, top, "-123.40000\xC2\xB5m"});
    expectWhole({cropMinInput, bottom, "-123.45670\xC2\xB5m"});

    // Manual crop from the fields as they read: the surface keeps its exact range.
    press(mainUi.cropButton);
    ASSERT_TRUE(cropManual);
    cropMinInput->do_callback();
    cropMaxInput->do_callback();
    settle();
    EXPECT_EQ(view.surfaceModel.cropMin, bottom);
    EXPECT_EQ(view.surfaceModel.cropMax, top);
    expectWhole({cropMaxInput, top, "-123.40000\xC2\xB5m"});
    expectWhole({cropMinInput, bottom, "-123.45670\xC2\xB5m"});
}

TEST_F(ViewControls, EveryOpenStartsInAutomaticCropWithTheNewFilesExtremes) {
    press(mainUi.cropButton);
    ASSERT_TRUE(cropManual);
    cropMaxInput->value("5");
    cropMaxInput->do_callback();

    // From the command line the view draws only once the main window shows; the fields follow
    // that first draw.
    mainUi.mainWindow->hide();
    settle();
    openFile(writeRowRamps(folder.file("steeper.res"), -10.0, 0.5 * (gridWidth - 1)));
    EXPECT_FALSE(cropManual);
    EXPECT_FALSE(view.surfaceModel.crop);
    EXPECT_FALSE(cropMaxInput->active());
    showAndSettle(mainUi.mainWindow);
    EXPECT_EQ(fieldText(cropMaxInput), "149.5\xC2\xB5m");
    EXPECT_EQ(fieldText(cropMinInput), "-10.0\xC2\xB5m");
    EXPECT_FLOAT_EQ(view.zMax, 149.5f);
}

TEST_F(ViewControls, EditHeatmapFixesTheColourRangeUntilReset) {
    testing::internal::CaptureStderr();
    mainUi.menuBar->picked(mainUi.menuBar->find_item("&Options/Heatmap/Scale"));
    testing::internal::GetCapturedStderr();
    settle();
    ASSERT_TRUE(mainUi.editHeatmapWindow->visible());
    const Fl_Window& main = *mainUi.mainWindow;
    EXPECT_EQ(mainUi.editHeatmapWindow->x(), main.x() + main.w() / 2 - 290);
    EXPECT_EQ(mainUi.editHeatmapWindow->y(), main.y() + main.h() / 2 - 160);
    EXPECT_STREQ(mainUi.editHeatmapWindow->label(), "Edit Heatmap");

    auto* maxField = static_cast<Fl_Float_Input*>(mainUi.editHeatmapWindow->child(0));
    auto* minField = static_cast<Fl_Float_Input*>(mainUi.editHeatmapWindow->child(1));
    EXPECT_STREQ(maxField->label(), "Global Max (\xC2\xB5m) ");
    EXPECT_STREQ(minField->label(), "Global Min (\xC2\xB5m) ");
    Fl_Widget* apply = mainUi.editHeatmapWindow->child(2);
    Fl_Widget* reset = mainUi.editHeatmapWindow->child(3);
    Fl_Widget* cancel = mainUi.editHeatmapWindow->child(4);
    EXPECT_STREQ(cancel->label(), "Cancel");

    // The slope runs from 0 to 63.8: above a tenth of it the heat map has no colour but grey.
    maxField->value("6.38");
    minField->value("0");
    press(apply);
    EXPECT_TRUE(view.surfaceModel.useGlobalRange);
    EXPECT_FLOAT_EQ(view.surfaceModel.globalMax, 6.38f);
    EXPECT_FLOAT_EQ(view.surfaceModel.globalMin, 0.0f);
    EXPECT_TRUE(mainUi.editHeatmapWindow->visible());
    Shares shares = viewShares();
    EXPECT_GT(shares.grey, 5 * shares.heat);

    press(reset);
    EXPECT_FALSE(view.surfaceModel.useGlobalRange);
    EXPECT_STREQ(maxField->value(), "6.38");
    shares = viewShares();
    expectShown(shares.grey, false);
    expectShown(shares.heat, true);

    press(cancel);
    EXPECT_FALSE(mainUi.editHeatmapWindow->visible());
}

} // namespace
