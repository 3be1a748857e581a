// The content of the "Key Mapping" window: the key code, then the key's
// modifier role and what each of the nine keymap tables gives for it, each
// of these ten lines with a "Modify" button beside it (the control table's
// off: X makes control characters itself), and "Reset Key".
#ifndef GUI_ZORVEL_INFO_VIEW_H
#define GUI_ZORVEL_INFO_VIEW_H

#include <String.h>
#include <View.h>

#include "model/char.h"

class BButton;
class BKeymap;
class BStringView;

namespace BPrivate {
struct KeyboardBase;
}

class ZorvelInfoView : public BView {
public:
	// The modifier line and the nine table lines.
	static constexpr int kLineCount = 10;

	ZorvelInfoView(BRect frame, const char* name);
	~ZorvelInfoView() override;

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;

	// The key code; set before the view is attached.
	void SetIndex(int index);
	int GetIndex() const;

	// Rewrites the modifier and table lines from a fresh keymap snapshot.
	void UptadeLabels();

	// "Selected key index : <decimal> - 0x<two hex digits>".
	static BString KeyIndexText(int key);
	// What follows the prefix on a table line.
	static BString RetrieveKeyFromKeymap(BChar character);
	// What X gives in table 1-9 of `key` under `keymap`, made against
	// `base`: the cell's character (RetrieveKeyFromKeymap); the desktop's
	// dead key ("dead acute") where an empty cell leaves the level to it;
	// for the control table, that X makes control characters itself.
	static BString TableText(const BKeymap& keymap,
		const BPrivate::KeyboardBase& base, int key, int table);

private:
	// Returns the line's button.
	BButton* AddLine(BView* box, int line);

	int32 fKey;
	BRect fInnerFrame;
	BStringView* fLabels[kLineCount];
};

#endif
