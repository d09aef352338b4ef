// Finding a dialog's controls by their numbers, and clicking them as the user does.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace znl::testing {

/// The control numbered `number`; a missing one fails the test and stands in as a blank widget.
template <class Widget> Widget& control(QWidget& dialog, const char* number) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(number));
    if (!found) {
        ADD_FAILURE() << qPrintable(dialog.objectName()) << " has no control " << number << " of that kind";
        static Widget none;
        return none;
    }
    return *found;
}

/// Clicks the button, check box or radio button numbered `number`.
inline void click(QWidget& dialog, const char* number) {
    auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(number));
    if (!button) {
        ADD_FAILURE() << qPrintable(dialog.objectName()) << " has no button " << number;
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace znl::testing
