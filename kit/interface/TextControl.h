// BTextControl: a label and one line of text to edit. Typed characters go
// in at the caret; Backspace and Delete take out the character before or
// after it, the left and right arrows, Home and End move it. Each edit
// sends the modification message, Enter the control's message (without
// one, Enter goes on); Ctrl+V pastes the clipboard's first line; other keys
// (Tab, Escape, the up and down arrows) go on as a view passes them.
#ifndef _TEXT_CONTROL_H
#define _TEXT_CONTROL_H

#include <Control.h>

#include <memory>
#include <string>

class BTextControl : public BControl {
public:
	BTextControl(BRect frame, const char* name, const char* label,
		const char* text, BMessage* message,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BTextControl();

	// Puts the caret at the end; sends nothing.
	void SetText(const char* text);
	const char* Text() const;
	// Takes ownership; sent after each edit.
	void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const;
	// Where the field starts, from the control's left edge.
	void SetDivider(float position);
	float Divider() const;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	// B_PASTE: the clipboard's text, up to its first line break.
	void MessageReceived(BMessage* message) override;

private:
	BRect FieldFrame() const;
	void Insert(const char* bytes, int32 numBytes);
	// The start of the character before `offset`.
	size_t PreviousCharacter(size_t offset) const;
	size_t NextCharacter(size_t offset) const;
	void Edited();

	std::string fText;
	size_t fCaret;
	float fDivider;
	std::unique_ptr<BMessage> fModificationMessage;
};

#endif
