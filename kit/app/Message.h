// BMessage: a command code (`what`) and named, typed fields. Copies are deep.
#ifndef _MESSAGE_H
#define _MESSAGE_H

#include <AppDefs.h>
#include <Point.h>

#include <memory>

namespace BPrivate {
class MessageFields;
}

class BMessage {
public:
	uint32 what;

	BMessage();
	BMessage(uint32 what);
	BMessage(const BMessage& other);
	// Takes the fields without copying them; `other` is left empty (its
	// new empty fields are one small allocation: running out of memory
	// there ends the program, as it does anywhere else here).
	BMessage(BMessage&& other) noexcept;
	~BMessage();
	BMessage& operator=(const BMessage& other);

	// Each Add appends one more value to the field `name`; a field keeps the
	// type of its first value (B_BAD_TYPE on a mismatch).
	status_t AddInt8(const char* name, int8 value);
	status_t AddInt32(const char* name, int32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddFloat(const char* name, float value);
	status_t AddBool(const char* name, bool value);
	status_t AddString(const char* name, const char* value);
	status_t AddPoint(const char* name, BPoint value);
	status_t AddPointer(const char* name, const void* value);

	// Finds the first (or the index-th) value; B_NAME_NOT_FOUND when there is
	// no such field, B_BAD_TYPE when it holds another type, B_BAD_INDEX past
	// its last value. The string stays valid as long as the message.
	status_t FindInt8(const char* name, int8* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindInt64(const char* name, int64* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindBool(const char* name, bool* value) const;
	status_t FindString(const char* name, const char** value) const;
	status_t FindPoint(const char* name, BPoint* value) const;
	status_t FindPointer(const char* name, void** value) const;

	bool HasInt32(const char* name) const;
	bool HasString(const char* name) const;

	// Replaces the first value of an int32 field, adding it when absent.
	status_t ReplaceInt32(const char* name, int32 value);
	status_t ReplacePoint(const char* name, BPoint value);

	void MakeEmpty();
	bool IsEmpty() const;

private:
	std::unique_ptr<BPrivate::MessageFields> fFields;
};

#endif
