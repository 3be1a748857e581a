// KeymapRecord: a hand-made system keymap record and character buffer, laid
// out as get_key_map hands them out, for snapshots that need no store.
#ifndef ZORVEL_TESTS_MODEL_KEYMAP_RECORD_H
#define ZORVEL_TESTS_MODEL_KEYMAP_RECORD_H

#include <KeyboardDefs.h>

#include <string>

class KeymapRecord {
public:
	// Every entry empty, every role unheld.
	KeymapRecord() :
		fMap{},
		fChars(1, '\0')
	{
	}

	// Adds one entry to the buffer: its count byte, then its bytes.
	void Set(int table, int key, const std::string& bytes)
	{
		MapOf(table)[key] = static_cast<int32>(fChars.size());
		fChars += static_cast<char>(bytes.size());
		fChars += bytes;
	}

	key_map& Map() { return fMap; }
	const char* Chars() const { return fChars.data(); }

private:
	int32* MapOf(int table)
	{
		switch (table) {
			case 1:
				return fMap.normal_map;
			case 2:
				return fMap.shift_map;
			case 3:
				return fMap.caps_map;
			case 4:
				return fMap.caps_shift_map;
			case 5:
				return fMap.option_map;
			case 6:
				return fMap.option_shift_map;
			case 7:
				return fMap.option_caps_map;
			case 8:
				return fMap.option_caps_shift_map;
			default:
				return fMap.control_map;
		}
	}

	key_map fMap;
	std::string fChars;
};

#endif
