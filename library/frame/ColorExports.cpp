// Exports of the colour scale: palette and legends.
#include "ColorLegend.h"
#include "ColorScale.h"
#include "Guard.h"
#include "LibraryState.h"
#include "QtHost.h"
#include "WindowBinding.h"
#include "TfmParamPos.h"
#include "veltra.h"

#include <QPainter>

namespace {

// Any nonzero transparent value counts as true. The kind is passed on unchecked, because the
// legend gives unknown kinds the palette scale. forFile is not set here; saveColorLegend sets it
// on its own copy.
vt::colors::LegendStyle styleOf(int32_t labelStep, uint8_t transparent, uint8_t kind)
{
    vt::colors::LegendStyle style;
    style.labelStep = labelStep;
    style.transparent = transparent != 0;
    style.kind = kind;
    return style;
}

} // namespace

VT_API void VTInitColors(void)
{
    vt::guardedVoid("VTInitColors", [] { vt::colors::resetPalette(); });
}

VT_API int32_t VTSetColor(uint8_t index, int32_t color)
{
    return vt::guarded("VTSetColor", VT_ERR_BAD_ARGUMENT, [&]() -> int32_t {
        if (!vt::colors::setColor(index, static_cast<uint32_t>(color)))
            return VT_ERR_BAD_ARGUMENT;
        // The edit colour is also handed to paramPos when an init scope holds one; otherwise only
        // the palette entry changes.
        if (index == vt::colors::kEditField && vt::state().initScope
            && vt::state().initScope->paramPos) {
            const auto c = static_cast<uint32_t>(color);
            vt::state().initScope->paramPos->setEditColor(
                QColor(vt::colors::redOf(c), vt::colors::greenOf(c), vt::colors::blueOf(c)));
        }
        // Success returns the index itself, so 0 is a valid result for index 0 and not a failure.
        return index;
    });
}

VT_API int32_t VTGetColor(uint8_t index)
{
    return vt::guarded("VTGetColor", VT_ERR_BAD_ARGUMENT, [&]() -> int32_t {
        // The index is unsigned, so only the upper bound needs a test; the last valid index is
        // kPaletteSize - 1.
        if (index >= vt::colors::kPaletteSize)
            return VT_ERR_BAD_ARGUMENT;
        return static_cast<int32_t>(vt::colors::color(index));
    });
}

VT_API void VTColorSample(VTWindow window, int32_t left, int32_t top, int32_t right,
                          int32_t bottom, int32_t labelStep, uint8_t transparent, uint8_t kind)
{
    vt::guardedVoid("VTColorSample", [&] {
        QWidget *widget = vt::liveWidget(window);
        if (widget == nullptr)
            return;
        const auto style = styleOf(labelStep, transparent, kind);
        vt::drawInWindow(widget, [&](QPainter &painter) {
            vt::colors::drawColorLegend(painter, left, top, right, bottom, style);
        });
    });
}

VT_API void VTColorSampleDC(void *painter, int32_t left, int32_t top, int32_t right,
                            int32_t bottom, int32_t labelStep, uint8_t transparent, uint8_t kind)
{
    vt::guardedVoid("VTColorSampleDC", [&] {
        auto *target = static_cast<QPainter *>(painter);
        // A painter that has not begun on a device cannot draw. The painter remains the caller's,
        // and drawColorLegend restores its state before returning.
        if (target == nullptr || !target->isActive())
            return;
        vt::colors::drawColorLegend(*target, left, top, right, bottom,
                                    styleOf(labelStep, transparent, kind));
    });
}

VT_API void VTColorSampleToFile(int32_t left, int32_t top, int32_t width, int32_t height,
                                int32_t labelStep, uint8_t transparent, uint8_t kind,
                                const char *fileName)
{
    vt::guardedVoid("VTColorSampleToFile", [&] {
        if (fileName == nullptr)
            return;
        // Must come before the drawing: without a QGuiApplication the legend is drawn with no
        // labels.
        vt::ensureGuiApplication();
        vt::colors::saveColorLegend(left, top, width, height,
                                    styleOf(labelStep, transparent, kind),
                                    QString::fromUtf8(fileName));
    });
}
