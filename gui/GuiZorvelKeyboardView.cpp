#include "gui/GuiZorvelKeyboardView.h"

#include <Font.h>

#include "gui/GuiHeldKeys.h"
#include "gui/GuiZorvelInfoWindow.h"
#include "unicode/unicode_names.h"

#include <string>

namespace {

constexpr rgb_color kKeyFace = {245, 245, 245, 255};
constexpr rgb_color kKeyEdge = {96, 96, 96, 255};
constexpr rgb_color kText = {0, 0, 0, 255};
constexpr rgb_color kNameText = {80, 80, 80, 255};
constexpr rgb_color kRoleBand = {102, 152, 203, 255};
constexpr rgb_color kRoleText = {255, 255, 255, 255};
constexpr float kCharacterSize = 12;
constexpr float kNameSize = 8;
constexpr float kRoleBandHeight = 10;

// The roles by number, short enough for a key's foot.
const char* const kRoleShortNames[BKeymap::kRoleCount + 1] = {"", "Caps",
	"Scroll", "Num", "Shift", "Shift", "Cmd", "Cmd", "Ctrl", "Ctrl", "Opt",
	"Opt", "Menu"};

// What a table entry shows on a key: nothing for an empty entry or a
// control character; a mark on a dotted circle.
BString
Shown(const BChar& character)
{
	const int code = character.GetUtf8();
	if (character.GetLenght() == 0 || code < 0x20 || code == 0x7F
		|| (code >= 0x80 && code < 0xA0))
		return "";
	BString text;
	if (UnicodeNames().IsMark(code))
		text << "\u25CC";
	text << character.GetString();
	return text;
}

// The editing and cursor keys' bytes by the names that GNOME's keyboard
// display gives the keypad's levels under their digits; NULL for others.
const char*
CursorKeyName(const BChar& character)
{
	if (character.GetLenght() != 1)
		return NULL;
	switch (character.GetUtf8()) {
		case B_HOME:
			return "Home";
		case B_END:
			return "End";
		case B_INSERT:
			return "Ins";
		case B_DELETE:
			return "Del";
		case B_PAGE_UP:
			return "Pg Up";
		case B_PAGE_DOWN:
			return "Pg Dn";
		case B_LEFT_ARROW:
			return "Left";
		case B_RIGHT_ARROW:
			return "Right";
		case B_UP_ARROW:
			return "Up";
		case B_DOWN_ARROW:
			return "Down";
	}
	return NULL;
}

} // namespace

ZorvelKeyboardView::ZorvelKeyboardView(
	BRect frame, const char* name, GuiKeyboardLayout::Form form) :
	BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fLayout(form),
	fHeld()
{
}

ZorvelKeyboardView::~ZorvelKeyboardView()
{
}

BRect
ZorvelKeyboardView::FrameFor(GuiKeyboardLayout::Form form)
{
	const GuiKeyboardLayout layout(form);
	return BRect(0, 0, 2 * kMargin + layout.Width() * kUnit - 2,
		2 * kMargin + layout.Height() * kUnit - 2);
}

BRect
ZorvelKeyboardView::FrameOf(const PhysicalKey& key) const
{
	const float left = kMargin + key.x * kUnit;
	const float top = kMargin + key.y * kUnit;
	return BRect(
		left, top, left + key.width * kUnit - 3, top + key.height * kUnit - 3);
}

BRect
ZorvelKeyboardView::KeyFrame(int32 code) const
{
	for (const PhysicalKey& key : fLayout.Keys()) {
		if (key.code == code)
			return FrameOf(key);
	}
	return BRect();
}

BString
ZorvelKeyboardView::KeyLabel(const PhysicalKey& key) const
{
	const BChar normalEntry = fKeymap.GetKey(key.code, 1);
	BString normal = Shown(normalEntry);
	const BString shift = Shown(fKeymap.GetKey(key.code, 2));
	if (normal.Length() == 0 && shift.Length() == 0)
		return key.name;
	// A keypad key: its digit above, its cursor function below.
	if (normal.Length() == 0) {
		const char* name = CursorKeyName(normalEntry);
		normal = name != NULL ? name : key.name;
	}
	BString label(shift);
	label << "\n" << normal;
	return label;
}

void
ZorvelKeyboardView::Draw(BRect)
{
	for (const PhysicalKey& key : fLayout.Keys())
		DrawKey(key);
}

void
ZorvelKeyboardView::DrawKey(const PhysicalKey& key)
{
	const BRect frame = FrameOf(key);
	const bool held = IsKeyHeld(fHeld.key_states, key.code);
	const rgb_color face = held ? kHeldKeyColor : kKeyFace;
	SetHighColor(face);
	FillRect(frame);
	SetHighColor(kKeyEdge);
	StrokeRect(frame);

	BRect inside = frame.InsetByCopy(3, 2);
	const int role = fKeymap.ModifierNum(key.code);
	if (role > 0) {
		BRect band(frame.left + 1, frame.bottom - kRoleBandHeight,
			frame.right - 1, frame.bottom - 1);
		SetHighColor(kRoleBand);
		FillRect(band);
		SetHighColor(kRoleText);
		SetLowColor(kRoleBand);
		DrawText(kRoleShortNames[role], band, kNameSize, B_ALIGN_CENTER,
			band.bottom - 2);
		inside.bottom = band.top - 1;
	}
	SetLowColor(face);
	const BString label = KeyLabel(key);
	const std::string text(label.String());
	const size_t lineBreak = text.find('\n');
	if (lineBreak == std::string::npos) {
		SetHighColor(kNameText);
		DrawText(text.c_str(), inside, kNameSize, B_ALIGN_CENTER,
			(inside.top + inside.bottom) / 2 + 3);
		return;
	}
	SetHighColor(kText);
	DrawText(text.substr(0, lineBreak).c_str(), inside, kCharacterSize,
		B_ALIGN_LEFT, inside.top + kCharacterSize - 1);
	// A name under the character is drawn as the names of keys are.
	const bool nameBelow = Shown(fKeymap.GetKey(key.code, 1)).Length() == 0;
	if (nameBelow)
		SetHighColor(kNameText);
	DrawText(text.substr(lineBreak + 1).c_str(), inside,
		nameBelow ? kNameSize : kCharacterSize, B_ALIGN_LEFT,
		inside.bottom - 2);
}

// One line in the key, at the size given or the largest below it at which
// it fits, clipped at the key.
void
ZorvelKeyboardView::DrawText(
	const char* text, BRect frame, float size, alignment align, float baseline)
{
	if (text[0] == '\0')
		return;
	BFont font(be_plain_font);
	font.SetSize(size);
	while (font.Size() > 5 && font.StringWidth(text) > frame.Width())
		font.SetSize(font.Size() - 0.5f);
	PushState();
	ClipToRect(frame);
	SetFont(&font);
	const float width = font.StringWidth(text);
	const float left = align == B_ALIGN_CENTER
		? frame.left + (frame.Width() - width) / 2
		: frame.left;
	DrawString(text, BPoint(left, baseline));
	PopState();
}

void
ZorvelKeyboardView::MouseDown(BPoint where)
{
	for (const PhysicalKey& key : fLayout.Keys()) {
		if (FrameOf(key).Contains(where)) {
			// Shows itself; the window list owns it.
			new ZorvelInfoWindow(BRect(150, 250, 610, 585), key.code);
			return;
		}
	}
}

void
ZorvelKeyboardView::KeyPressDetected()
{
	key_info info;
	if (!ReadHeldKeys(&info))
		return;
	// Only the keys that went up or down are drawn again.
	const key_info before = fHeld;
	fHeld = info;
	for (const PhysicalKey& key : fLayout.Keys()) {
		if (IsKeyHeld(before.key_states, key.code)
			!= IsKeyHeld(fHeld.key_states, key.code))
			DrawKey(key);
	}
}

void
ZorvelKeyboardView::KeymapChanged()
{
	fKeymap = BKeymap();
	Invalidate();
}
