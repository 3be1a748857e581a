#include "gui/GuiZorvelInfoView.h"

#include <Box.h>
#include <Button.h>
#include <Message.h>
#include <StringView.h>
#include <SystemKeymap.h>
#include <XkbDeadKeys.h>

#include "gui/GuiViewButton.h"
#include "model/hex.h"
#include "model/keymap.h"

namespace {

struct InfoLine {
	const char* name;
	// The line's name filled out to 21 characters, then " : ".
	const char* prefix;
	uint32 code;
};

// Line k shows keymap table k; line 0 is the modifier role.
const InfoLine kLines[ZorvelInfoView::kLineCount] = {
	{"lbl0", "Modifier              : ", 'Mdmd'},
	{"lbl1", "Normal Map            : ", 'Edt1'},
	{"lbl2", "Shift Map             : ", 'Edt2'},
	{"lbl3", "Caps Map              : ", 'Edt3'},
	{"lbl4", "Caps Shift Map        : ", 'Edt4'},
	{"lbl5", "Option Map            : ", 'Edt5'},
	{"lbl6", "Option Shift Map      : ", 'Edt6'},
	{"lbl7", "Option Caps Map       : ", 'Edt7'},
	{"lbl8", "Option Caps Shift Map : ", 'Edt8'},
	{"lbl9", "Control Map           : ", 'Edt9'},
};

// Lines are 25 pixels apart; a button starts 5 above its label and ends
// level with it.
constexpr float kLineSpacing = 25;
constexpr float kFirstLineTop = 55;
constexpr float kLineHeight = 15;

// X makes the control characters itself, from the character of the key's
// level: the control table never reaches the display, so its line says so
// and cannot be changed.
constexpr int kControlLine = 9;
const char kControlText[] = "X makes control characters";

// Texts before the closing hyphen are padded so that, in the fixed-width
// font, the hyphens of all table lines stand in one column.
constexpr int32 kPaddedWidth = 21;

// Not navigable: Tab visits only the buttons, which can do something.
BStringView*
NewFixedLine(BRect frame, const char* name, const char* text)
{
	BStringView* line = new BStringView(
		frame, name, text, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	line->SetFont(be_fixed_font, B_FONT_ALL);
	return line;
}

BString
HexByte(unsigned char value)
{
	Hex hex;
	hex.Set(value);
	return hex.GetString();
}

} // namespace

ZorvelInfoView::ZorvelInfoView(BRect frame, const char* name) :
	BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fKey(0),
	fInnerFrame(frame.InsetByCopy(10, 10)),
	fLabels{}
{
}

ZorvelInfoView::~ZorvelInfoView()
{
}

void
ZorvelInfoView::AttachedToWindow()
{
	BBox* box = new BBox(fInnerFrame, "Box1", B_FOLLOW_NONE,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
	box->SetLabel("Key Mapping Details");
	AddChild(box);

	box->AddChild(NewFixedLine(
		BRect(10, 20, 330, 40), "lblIndex", KeyIndexText(fKey).String()));
	for (int line = 0; line < kLineCount; line++) {
		BButton* button = AddLine(box, line);
		// The keyboard starts on the modifier line's button.
		if (line == 0)
			button->MakeFocus();
	}
	// Last in the Tab order, so that the lines' buttons keep theirs.
	AddViewButton(this, BRect(340, 15, 430, 35), "Reset Key", 'RsKy', box);

	UptadeLabels();
}

BButton*
ZorvelInfoView::AddLine(BView* box, int line)
{
	float top = kFirstLineTop + line * kLineSpacing;
	float bottom = top + kLineHeight;
	fLabels[line] = NewFixedLine(
		BRect(10, top, 370, bottom), kLines[line].name, kLines[line].prefix);
	box->AddChild(fLabels[line]);

	BButton* button = AddViewButton(this, BRect(380, top - 5, 430, bottom),
		"Modify", kLines[line].code, box);
	button->SetEnabled(line != kControlLine);
	return button;
}

void
ZorvelInfoView::Draw(BRect)
{
}

void
ZorvelInfoView::SetIndex(int index)
{
	fKey = index;
}

int
ZorvelInfoView::GetIndex() const
{
	return fKey;
}

void
ZorvelInfoView::UptadeLabels()
{
	BKeymap keymap;
	const BPrivate::KeyboardBase base = BPrivate::CurrentBase();
	BString text(kLines[0].prefix);
	text << keymap.ModifierName(fKey);
	fLabels[0]->SetText(text.String());
	for (int table = 1; table < kLineCount; table++) {
		text = kLines[table].prefix;
		text << TableText(keymap, base, fKey, table);
		fLabels[table]->SetText(text.String());
	}
}

BString
ZorvelInfoView::TableText(const BKeymap& keymap,
	const BPrivate::KeyboardBase& base, int key, int table)
{
	if (table == kControlLine)
		return BString(kControlText);
	const BChar character = keymap.GetKey(key, table);
	// An empty cell of a key without a role leaves its level to the
	// desktop's layout, which may type a dead key there.
	if (character.GetLenght() == 0 && !keymap.IsModifier(key)) {
		const BString dead = BPrivate::DeadKeyOfBase(base, key, table);
		if (dead.Length() > 0)
			return dead;
	}
	return RetrieveKeyFromKeymap(character);
}

BString
ZorvelInfoView::KeyIndexText(int key)
{
	BString text("Selected key index : ");
	text << int32(key) << " - 0x" << HexByte(key);
	return text;
}

BString
ZorvelInfoView::RetrieveKeyFromKeymap(BChar character)
{
	int length = character.GetLenght();
	if (length == 0)
		return BString("Not mapped");

	BString text;
	if (length == 1)
		text << "UTF-8/ASCII Code " << int32(character.GetUtf8());
	else {
		char bytes[3];
		character.GetPascalArray(bytes, &length);
		text << "UTF-8 Code ";
		for (int i = 0; i < length; i++)
			text << "x" << HexByte(bytes[i]);
	}
	while (text.Length() < kPaddedWidth)
		text << ' ';
	text << "- \"" << character.GetString() << "\"";
	return text;
}
