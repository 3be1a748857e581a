/*
 * Keeps named lists of values in which the first value fixes the type for the rest. Add and
 * Replace both go through FindField, a linear search by name, and compare variant alternatives, so
 * an int32 offered to an int64 field is refused, not converted.
 */
#include "MessageFields.h"

#include <utility>

namespace BPrivate {

status_t
MessageFields::Add(const char* name, FieldValue value)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	Field* field = FindField(name);
	if (field == nullptr) {
		fFields.push_back(Field{name, {std::move(value)}});
		return B_OK;
	}
	if (field->values.front().index() != value.index())
		return B_BAD_TYPE;
	field->values.push_back(std::move(value));
	return B_OK;
}

status_t
MessageFields::Replace(const char* name, FieldValue value)
{
	Field* field = FindField(name);
	// A null name also ends up here, since FindField finds nothing for it, and Add then answers
	// B_BAD_VALUE.
	if (field == nullptr)
		return Add(name, std::move(value));
	if (field->values.front().index() != value.index())
		return B_BAD_TYPE;
	field->values.front() = std::move(value);
	return B_OK;
}

MessageFields::Field*
MessageFields::FindField(const char* name)
{
	return const_cast<Field*>(std::as_const(*this).FindField(name));
}

const MessageFields::Field*
MessageFields::FindField(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	for (const Field& field : fFields) {
		if (field.name == name)
			return &field;
	}
	return nullptr;
}

} // namespace BPrivate
