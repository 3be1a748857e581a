// Tells the display thread when the system keymap's store was replaced (by
// this program, the keymap command or its watcher), so that the windows
// read the keymap again even where the display's keyboard did not change.
#ifndef _STORE_WATCH_H
#define _STORE_WATCH_H

namespace BPrivate {

class StoreWatch {
public:
	StoreWatch();
	~StoreWatch();
	StoreWatch(const StoreWatch&) = delete;
	StoreWatch& operator=(const StoreWatch&) = delete;

	// To poll for reading; -1 where the folder cannot be watched.
	int Fd() const { return fFd; }
	// Reads the notices that came; true when the store was among them.
	bool TakeChanges();

private:
	int fFd;
};

} // namespace BPrivate

#endif
