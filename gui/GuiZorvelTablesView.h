// The block chooser's content view: the list of block names, one row per
// block number, and the "Cancel" and "Select" buttons.
#ifndef GUI_ZORVEL_TABLES_VIEW_H
#define GUI_ZORVEL_TABLES_VIEW_H

#include <View.h>

class BListView;

class ZorvelTablesView : public BView {
public:
	ZorvelTablesView(BRect frame, const char* name);
	~ZorvelTablesView() override;

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;

	// The selected row, which is the block number; negative when none.
	int32 GetSelectedIndex() const;

private:
	BListView* fListView;
};

#endif
