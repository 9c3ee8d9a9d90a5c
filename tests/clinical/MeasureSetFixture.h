// The clinical test bed shared by the tests of one program (see ClinicalBed.h).
#pragma once

#include "ClinicalBed.h"
#include "TMesures.h"

#include "veltra.h"

#include <gtest/gtest.h>

namespace vt::test {

class MeasureSetFixture : public ::testing::Test
{
protected:
    // Runs once, before the suite's first test. The outcome is kept in static members because
    // SetUp, which runs before each test, reports it: after a failed start a test fails with the
    // start's message and its body is skipped.
    static void SetUpTestSuite()
    {
        QString error;
        s_started = ClinicalBed::start(&error);
        s_error = error.toStdString();
    }
    static void TearDownTestSuite() { ClinicalBed::stop(); }
    void SetUp() override { ASSERT_TRUE(s_started) << s_error; }

    static vt::storage::Connection &db() { return ClinicalBed::db(); }
    static QString dataFolder() { return ClinicalBed::dataFolder(); }
    static Patient addPatient(const QString &name, const QList<int> &measuresPerExam)
    {
        return ClinicalBed::addPatient(name, measuresPerExam);
    }

private:
    static inline bool s_started = false;
    static inline std::string s_error;
};

} // namespace vt::test
