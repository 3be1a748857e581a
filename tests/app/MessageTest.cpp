// BMessage fields: types, several values per name, and what a miss says.
#include <Message.h>

#include <gtest/gtest.h>

TEST(Message, KeepsTypedFieldsAndCopiesDeeply)
{
	BMessage message('Test');
	message.AddInt32("Table", 7);
	// A second value under the same name gets index 1; it does not replace the first.
	message.AddInt32("Table", 9);
	message.AddString("bytes", "\xc3\xa1");
	message.AddPoint("where", BPoint(3, 4));
	message.AddInt8("byte", -61);
	message.AddBool("active", true);
	message.AddFloat("be:wheel_delta_y", 1.5f);
	// Too large for 32 bits, so a value cut short on the way would be noticed.
	message.AddInt64("when", 1234567890123LL);

	BMessage copy(message);
	// Changes the original after the copy was made: the copy must still say 7 and the original 1,
	// which shows that they share no field data.
	message.ReplaceInt32("Table", 1);

	int32 value = 0;
	EXPECT_EQ(copy.FindInt32("Table", &value), B_OK);
	EXPECT_EQ(value, 7);
	EXPECT_EQ(copy.FindInt32("Table", 1, &value), B_OK);
	EXPECT_EQ(value, 9);
	EXPECT_EQ(message.FindInt32("Table", &value), B_OK);
	EXPECT_EQ(value, 1);
	const char* bytes = nullptr;
	EXPECT_EQ(copy.FindString("bytes", &bytes), B_OK);
	EXPECT_STREQ(bytes, "\xc3\xa1");
	BPoint where;
	EXPECT_EQ(copy.FindPoint("where", &where), B_OK);
	EXPECT_EQ(where, BPoint(3, 4));
	int8 byte = 0;
	EXPECT_EQ(copy.FindInt8("byte", &byte), B_OK);
	EXPECT_EQ(byte, -61);
	bool active = false;
	EXPECT_EQ(copy.FindBool("active", &active), B_OK);
	EXPECT_TRUE(active);
	float delta = 0;
	EXPECT_EQ(copy.FindFloat("be:wheel_delta_y", &delta), B_OK);
	EXPECT_EQ(delta, 1.5f);
	int64 when = 0;
	EXPECT_EQ(copy.FindInt64("when", &when), B_OK);
	EXPECT_EQ(when, 1234567890123LL);
	EXPECT_EQ(copy.what, (uint32)'Test');
}

TEST(Message, ReportsMissingFieldsWrongTypesAndIndexes)
{
	BMessage message;
	message.AddInt32("key", 0x3c);
	int32 value = -1;
	EXPECT_EQ(message.FindInt32("nothing", &value), B_NAME_NOT_FOUND);
	// The name holds a single value, at index 0, so index 1 is out of range; that is told apart
	// from a missing name.
	EXPECT_EQ(message.FindInt32("key", 1, &value), B_BAD_INDEX);
	const char* text = nullptr;
	EXPECT_EQ(message.FindString("key", &text), B_BAD_TYPE);
	// The first value fixes the type of a name, so a string cannot join an int32.
	EXPECT_EQ(message.AddString("key", "x"), B_BAD_TYPE);
	// The failed lookups above must have left the caller's variable alone.
	EXPECT_EQ(value, -1);
	EXPECT_TRUE(message.HasInt32("key"));
	EXPECT_FALSE(message.HasInt32("nothing"));
}
