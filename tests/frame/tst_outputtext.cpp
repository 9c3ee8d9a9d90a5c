// Output texts and record lists of the C interface.
#include "OutputText.h"
#include "RecordList.h"
#include "veltra.h"

#include <gtest/gtest.h>
#include <string>

// The result is the full length of the text in bytes without the terminator, even when the text
// was cut: 10 for "abcdefghij", of which 7 characters and the terminator fit into 8 bytes. A null
// buffer of size 0 therefore asks for the length needed.
TEST(OutputText, WritesLikeSnprintf)
{
    char buf[8];
    EXPECT_EQ(vt::writeOutputText("abc", buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(vt::writeOutputText("abcdefghij", buf, sizeof buf), 10);
    EXPECT_STREQ(buf, "abcdefg");
    EXPECT_EQ(vt::writeOutputText("abc", nullptr, 0), 3);
    char one[1] = {'x'};
    EXPECT_EQ(vt::writeOutputText("abc", one, 1), 3);
    EXPECT_EQ(one[0], '\0');
}

TEST(OutputText, NeverCutsACharacterInHalf)
{
    char buf[5];
    // "Réglé" is R, é (2 bytes), g, l, é (2 bytes): 7 bytes.
    EXPECT_EQ(vt::writeOutputText(QString::fromUtf8("Réglé"), buf, 3), 7);
    // "R", the 2 bytes of é and the terminator need 4 bytes, but only 3 are there, so é is left
    // out whole.
    EXPECT_STREQ(buf, "R");
    EXPECT_EQ(vt::writeOutputText(QString::fromUtf8("Réglé"), buf, 5), 7);
    // 1 + 2 + 1 bytes and the terminator fill the 5 exactly.
    EXPECT_EQ(std::string(buf), "R\xC3\xA9g");
}

TEST(RecordList, HoldsCopiesOfRecords)
{
    struct Rec { int32_t id; float value; };
    VTRecordList *list = VTRecordListCreate();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(VTRecordListCount(list), 0);
    vt::recordListAssignRecords<Rec>(list, {{1, 2.5f}, {7, -1.0f}});
    ASSERT_EQ(VTRecordListCount(list), 2);
    Rec r{};
    // The answer is the number of bytes copied, while an index outside 0 to count - 1 gives -1.
    EXPECT_EQ(VTRecordListAt(list, 1, &r, sizeof r), static_cast<int32_t>(sizeof(Rec)));
    EXPECT_EQ(r.id, 7);
    EXPECT_FLOAT_EQ(r.value, -1.0f);
    EXPECT_EQ(VTRecordListAt(list, 2, &r, sizeof r), -1);
    EXPECT_EQ(VTRecordListAt(list, -1, &r, sizeof r), -1);
    EXPECT_EQ(VTRecordListAt(nullptr, 0, &r, sizeof r), -1);
    EXPECT_EQ(VTRecordListCount(nullptr), -1);
    VTRecordListFree(list);
    VTRecordListFree(nullptr);
}
