/*
 * Drives the QSO form over its model. In insert mode, keys in the callsign field shift the time,
 * step the band and move to the number, and accept writes the form back. In edit mode the form has
 * its own title and leaves values it does not show untouched.
 */
#include "QsoEditView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace hanto;

TEST(QsoEditView, InsertModeKeysActOnTheModel)
{
    // UTC pins the time of day of the fixed clock; TZ is cleared again at the end.
    setenv("TZ", "UTC", 1);
    tzset();
    QsoEditDialog model;
    model.insertMode = true;
    model.now = [] { return std::int64_t{1131053400}; };   // 21:30:00
    // The model is opened as a new entry at the fixed time before the view is built over it.
    NewQsoEntry(model).open(model.now());
    ui::QsoEditView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(), QString::fromUtf8("新規QSO入力"));
    QLineEdit* call = view.callsignEdit();
    call->setFocus();
    QTest::keyClicks(call, "JA1ABC");
    QTest::keyClick(call, Qt::Key_O, Qt::ControlModifier);   // one minute back
    QTest::keyClick(call, Qt::Key_B, Qt::ShiftModifier);     // next band
    QTest::keyClick(call, Qt::Key_Space);                    // to the number
    EXPECT_EQ(view.focusWidget(), view.numberEdit());
    QTest::keyClicks(view.numberEdit(), "10H");
    view.accept();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_EQ(model.callsign, "JA1ABC");
    EXPECT_EQ(model.receivedNumber, "10H");
    EXPECT_EQ(model.band, "3.5");
    unsetenv("TZ");
    tzset();
}

TEST(QsoEditView, EditModeHasNoInsertExtras)
{
    QsoEditDialog model;
    model.year = 2005;
    model.month = 11;
    model.day = 3;
    model.callsign = "JA1ABC";
    model.band = "7";
    model.mode = "CW";
    model.power = "H";
    model.points = -1;
    ui::QsoEditView view(model);
    EXPECT_EQ(view.windowTitle(), QString::fromUtf8("QSOのｴﾃﾞｨｯﾄ"));
    view.callsignEdit()->setText("JA1XYZ");
    view.accept();
    EXPECT_EQ(model.callsign, "JA1XYZ");
    EXPECT_EQ(model.points, -1);   // a blank QSO's points survive the form
    EXPECT_EQ(model.band, "7");
}
