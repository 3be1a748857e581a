/*
 * Edits one line of UTF-8 text kept as bytes, with the caret as a byte offset that moves by whole
 * characters. Typed and pasted text both go through Insert(), which refuses malformed input.
 * Insertions and deletions end in Edited(), which redraws and sends the modification message;
 * SetText() and caret moves only redraw. Keys the field has no use for go on to BControl.
 */
#include "TextControl.h"

#include <Message.h>
#include <Window.h>

#include "ControlLook.h"
#include "WindowPrivate.h"

#include <Utf8.h>

namespace {

constexpr float kTextInset = 4;
// Ctrl+V gives the control character of V.
constexpr char kControlV = 'V' - '@';

bool
IsContinuationByte(char byte)
{
	// UTF-8 bytes after the first of a character have the form 10xxxxxx. In C3 A9, A9 masked with
	// C0 gives 80 and matches; C3 gives C0 and does not.
	return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

BTextControl::BTextControl(BRect frame, const char* name, const char* label,
	const char* text, BMessage* message, uint32 resizingMode, uint32 flags) :
	BControl(frame, name, label, message, resizingMode, flags),
	fText(text != NULL ? text : ""),
	fCaret(fText.size()),
	fDivider(0)
{
}

BTextControl::~BTextControl()
{
}

void
BTextControl::SetText(const char* text)
{
	fText = text != NULL ? text : "";
	fCaret = fText.size();
	Invalidate();
}

const char*
BTextControl::Text() const
{
	return fText.c_str();
}

void
BTextControl::SetModificationMessage(BMessage* message)
{
	// Deletes the message held before. NULL stops the notices, since Edited() checks for it.
	fModificationMessage.reset(message);
}

BMessage*
BTextControl::ModificationMessage() const
{
	return fModificationMessage.get();
}

void
BTextControl::SetDivider(float position)
{
	fDivider = position;
	Invalidate();
}

float
BTextControl::Divider() const
{
	return fDivider;
}

BRect
BTextControl::FieldFrame() const
{
	BRect field = Bounds();
	field.left += fDivider;
	return field;
}

// The field scrolls so that the caret is always in it: a text wider than
// the field shows its part up to the caret.
void
BTextControl::Draw(BRect)
{
	using namespace BPrivate::ControlLook;
	// With the divider at 0 the field fills the whole control and no label is drawn.
	if (fDivider > 0) {
		BRect label = Bounds();
		label.right = fDivider - 1;
		DrawLabel(this, Label(), label, B_ALIGN_LEFT,
			IsEnabled() ? TextColor() : DisabledTextColor(), LowColor());
	}
	const BRect field = FieldFrame();
	SetHighColor(ListBackgroundColor());
	FillRect(field);
	DrawSunkenBorder(this, field, B_FANCY_BORDER, IsFocus());

	BFont font;
	GetFont(&font);
	const float room = field.Width() - 2 * kTextInset;
	const float caretX = font.StringWidth(fText.c_str(), (int32)fCaret);
	// With room for 100 and the caret at 130, the text moves 30 to the left, which puts the caret
	// at the right end of the room.
	const float shift = caretX > room ? caretX - room : 0;
	const float left = field.left + kTextInset - shift;
	SetHighColor(IsEnabled() ? TextColor() : DisabledTextColor());
	SetLowColor(ListBackgroundColor());
	DrawString(fText.c_str(), BPoint(left, CenteredBaseline(this, field)));
	if (IsFocus()) {
		const float x = left + caretX;
		StrokeLine(BPoint(x, field.top + 3), BPoint(x, field.bottom - 3));
	}
	// The field's own border again, over what the text drew past the field.
	DrawSunkenBorder(this, field, B_FANCY_BORDER, IsFocus());
}

void
BTextControl::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	MakeFocus();
	// The caret goes to the character boundary nearest the click.
	BFont font;
	GetFont(&font);
	const float x = where.x - FieldFrame().left - kTextInset;
	size_t caret = 0;
	while (caret < fText.size()) {
		const size_t next = NextCharacter(caret);
		// Half of a character's width decides its side: if the first is 8 wide, 3 leaves the caret
		// before it and 5 moves on to the next. Beyond the last middle the loop ends with the
		// caret after the text.
		const float middle = (font.StringWidth(fText.c_str(), (int32)caret)
								 + font.StringWidth(fText.c_str(), (int32)next))
			/ 2;
		if (x < middle)
			break;
		caret = next;
	}
	fCaret = caret;
	Invalidate();
}

void
BTextControl::KeyDown(const char* bytes, int32 numBytes)
{
	if (!IsEnabled() || numBytes < 1) {
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	const unsigned char key = static_cast<unsigned char>(bytes[0]);
	// Single control bytes are commands and never reach Insert(), so none can get into the text by
	// typing.
	if (numBytes == 1 && key < 0x20) {
		switch (key) {
			case B_BACKSPACE:
				// At the start of the text the key is still used up, but nothing changes and no
				// message is sent.
				if (fCaret > 0) {
					const size_t start = PreviousCharacter(fCaret);
					fText.erase(start, fCaret - start);
					fCaret = start;
					Edited();
				}
				return;
			case B_LEFT_ARROW:
				fCaret = PreviousCharacter(fCaret);
				Invalidate();
				return;
			case B_RIGHT_ARROW:
				fCaret = NextCharacter(fCaret);
				Invalidate();
				return;
			case B_HOME:
				fCaret = 0;
				Invalidate();
				return;
			case B_END:
				fCaret = fText.size();
				Invalidate();
				return;
			case B_ENTER:
				// Leaves the switch, so that Enter reaches BControl::KeyDown() below.
				if (Message() == NULL)
					break;
				Invoke();
				return;
			case kControlV:
				// Nothing is inserted here; text goes in when a B_PASTE message reaches
				// MessageReceived().
				BPrivate::WindowAccess::RequestPaste(Window());
				return;
		}
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	// B_DELETE lies above the control range tested before, so it needs its own test ahead of
	// Insert().
	if (numBytes == 1 && key == B_DELETE) {
		if (fCaret < fText.size()) {
			fText.erase(fCaret, NextCharacter(fCaret) - fCaret);
			Edited();
		}
		return;
	}
	Insert(bytes, numBytes);
}

void
BTextControl::MessageReceived(BMessage* message)
{
	const char* text = NULL;
	if (message->what != B_PASTE || message->FindString("text", &text) != B_OK
		|| !IsEnabled()) {
		BControl::MessageReceived(message);
		return;
	}
	const std::string pasted(text);
	// Without a line break the whole text is taken. "one\r\ntwo" gives "one"; a text starting with
	// a break gives an empty line, which is dropped without counting as an edit.
	const std::string line = pasted.substr(0, pasted.find_first_of("\r\n"));
	if (!line.empty())
		Insert(line.c_str(), (int32)line.size());
}

// Only whole, well-formed characters go in.
void
BTextControl::Insert(const char* bytes, int32 numBytes)
{
	// All bytes are checked before the text is touched, so one bad sequence at the end refuses the
	// whole input instead of leaving half of it in. `length` is the size of the character just
	// decoded and carries the loop to the next.
	uint32 code = 0;
	int32 length = 0;
	for (int32 i = 0; i < numBytes; i += length) {
		if (!BPrivate::DecodeUtf8(bytes + i, numBytes - i, &code, &length))
			return;
	}
	fText.insert(fCaret, bytes, numBytes);
	fCaret += numBytes;
	Edited();
}

size_t
BTextControl::PreviousCharacter(size_t offset) const
{
	// Steps back at least one byte, then on over continuation bytes to the character's first. In
	// "a" followed by C3 A9, offset 3 goes by way of 2 to 1; offset 0 stays.
	while (offset > 0 && IsContinuationByte(fText[--offset])) {
	}
	return offset;
}

size_t
BTextControl::NextCharacter(size_t offset) const
{
	if (offset >= fText.size())
		return fText.size();
	// Passes the first byte, then its continuation bytes: in the same text, offset 1 goes to 3.
	offset++;
	while (offset < fText.size() && IsContinuationByte(fText[offset]))
		offset++;
	return offset;
}

void
BTextControl::Edited()
{
	Invalidate();
	// Passed by name because Invoke() without an argument is what Enter uses for the control's own
	// message.
	if (fModificationMessage != NULL)
		Invoke(fModificationMessage.get());
}
