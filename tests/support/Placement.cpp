/*
 * Checks each named control's geometry against its place converted from twips by ui::toPx, the
 * same conversion the windows use.
 */
#include "tests/support/Placement.h"
#include "platform/ui/Twips.h"
#include <gtest/gtest.h>

void expectPlaces(QWidget* window, std::initializer_list<Place> places) {
    for (const Place& p : places) {
        auto* w = window->findChild<QWidget*>(p.name);
        // A missing control ends the whole check, so places after it go unchecked.
        ASSERT_NE(w, nullptr) << p.name.toStdString();
        EXPECT_EQ(w->geometry(), QRect(ui::toPx(p.left), ui::toPx(p.top), ui::toPx(p.width), ui::toPx(p.height)))
            << p.name.toStdString();
    }
}
