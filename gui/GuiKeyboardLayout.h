// The physical keyboards the "Keyboard" window draws: where each key lies
// (in key widths, "units", from the top left corner), its Be key code and
// the name it is shown by when it types no character (on the keypad's 5,
// below its digit: X's Begin has no Be byte to name it). The desktop's XKB
// model picks one: pc104 (ANSI), pc105 and most others (ISO, with the key
// beside left Shift and the tall Enter), jp106 and abnt2 (with their extra
// keys: Yen, Ro, Henkan, Muhenkan, Katakana/Hiragana; the /? key).
#ifndef GUI_KEYBOARD_LAYOUT_H
#define GUI_KEYBOARD_LAYOUT_H

#include <String.h>

#include <vector>

struct PhysicalKey {
	int32 code; // the Be key code
	float x, y, width, height; // units
	const char* name;
};

class GuiKeyboardLayout {
public:
	enum Form { kAnsi, kIso, kJis, kAbnt2 };

	explicit GuiKeyboardLayout(Form form);
	// The form of an XKB model name ("pc104", "pc105", "jp106", "abnt2").
	static Form FormOfModel(const BString& model);
	// The model named in a base's name ("rules=evdev model=pc105 ..."),
	// empty when it names none.
	static BString ModelOfBase(const BString& baseName);

	Form GetForm() const { return fForm; }
	const std::vector<PhysicalKey>& Keys() const { return fKeys; }
	float Width() const; // units
	float Height() const;

private:
	void AddMainBlock();
	void AddAnsiRows();
	void AddIsoRows();
	void AddExtraKeys();
	void AddRightBlocks();
	// Moves the key of `code` along its row and gives it `width`.
	void Reshape(int32 code, float x, float width);

	Form fForm;
	std::vector<PhysicalKey> fKeys;
};

#endif
