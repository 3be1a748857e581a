// The named, typed fields of a BMessage.
#ifndef _MESSAGE_FIELDS_H
#define _MESSAGE_FIELDS_H

#include <Point.h>

#include <string>
#include <variant>
#include <vector>

namespace BPrivate {

typedef std::variant<int8, int32, int64, float, bool, std::string, BPoint,
	const void*>
	FieldValue;

class MessageFields {
public:
	// Appends; B_BAD_TYPE when the field holds another type.
	status_t Add(const char* name, FieldValue value);
	// B_NAME_NOT_FOUND, B_BAD_TYPE (another type) or B_BAD_INDEX.
	template <typename T>
	status_t Find(const char* name, int32 index, const T** value) const;
	status_t Replace(const char* name, FieldValue value);
	bool IsEmpty() const { return fFields.empty(); }

private:
	// A field is created with its first value and no method takes values away, so values.front()
	// can be read without testing for an empty vector.
	struct Field {
		std::string name;
		std::vector<FieldValue> values;
	};

	Field* FindField(const char* name);
	const Field* FindField(const char* name) const;

	std::vector<Field> fFields;
};

template <typename T>
status_t
MessageFields::Find(const char* name, int32 index, const T** value) const
{
	// The pointer handed out goes straight into the stored values, so it must not be kept across
	// an Add to the same field, which can move them.
	const Field* field = FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	// The type is tested before the index, so a wrong T gives B_BAD_TYPE even when the index is
	// out of range too.
	if (!std::holds_alternative<T>(field->values.front()))
		return B_BAD_TYPE;
	if (index < 0 || (size_t)index >= field->values.size())
		return B_BAD_INDEX;
	*value = &std::get<T>(field->values[index]);
	return B_OK;
}

} // namespace BPrivate

#endif
