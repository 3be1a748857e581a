#include "XkbKeyImage.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace BPrivate {

XkbKeyImage
XkbKeyImage::Read(XkbDescPtr keyboard, int keycode)
{
	XkbKeyImage image;
	XkbClientMapPtr map = keyboard->map;
	XkbServerMapPtr server = keyboard->server;
	image.groups = XkbKeyNumGroups(keyboard, keycode);
	image.outOfRange =
		XkbOutOfRangeGroupInfo(map->key_sym_map[keycode].group_info);
	image.hasActions = XkbKeyHasActions(keyboard, keycode);
	// The key's whole width: it may be wider than a group's type.
	int levels = XkbKeyGroupsWidth(keyboard, keycode);
	for (int group = 0; group < image.groups; group++) {
		image.types[group] = map->key_sym_map[keycode].kt_index[group];
		for (int level = 0; level < levels; level++) {
			image.syms[group].push_back(
				XkbKeySymEntry(keyboard, keycode, level, group));
			if (image.hasActions)
				image.actions[group].push_back(
					*XkbKeyActionEntry(keyboard, keycode, level, group));
		}
	}
	image.explicitParts = server->c_explicit[keycode];
	image.modifiers = map->modmap[keycode];
	return image;
}

namespace {

// Widens a change to take in the key.
void
TakeKey(unsigned char* first, unsigned char* count, int keycode)
{
	int last = *count > 0 ? *first + *count - 1 : keycode;
	int start = *count > 0 && *first < keycode ? *first : keycode;
	*first = start;
	*count = std::max(last, keycode) - start + 1;
}

// A group's levels as the server holds them: Write() pads each group to the
// key's width with NoSymbol and no action, and Read() gives that whole
// width back, so a level that one of the two lacks is such a padding.
// Actions byte for byte, through the union's `any` view (the type and the
// bytes after it, which every kind of action fills): the padding
// (XkbSA_NoAction) is all zero bytes.
template <typename Level, typename Same>
bool
SameLevels(const std::vector<Level>& a, const std::vector<Level>& b,
	const Level& padding, Same same)
{
	for (size_t level = 0; level < std::max(a.size(), b.size()); level++) {
		if (!same(level < a.size() ? a[level] : padding,
				level < b.size() ? b[level] : padding))
			return false;
	}
	return true;
}

bool
SameActions(const std::vector<XkbAction>& a, const std::vector<XkbAction>& b)
{
	return SameLevels(
		a, b, XkbAction{}, [](const XkbAction& x, const XkbAction& y) {
			return x.any.type == y.any.type
				&& std::equal(std::begin(x.any.data), std::end(x.any.data),
					std::begin(y.any.data));
		});
}

bool
SameSyms(const std::vector<KeySym>& a, const std::vector<KeySym>& b)
{
	return SameLevels(
		a, b, KeySym(NoSymbol), [](KeySym x, KeySym y) { return x == y; });
}

} // namespace

void
XkbKeyImage::Write(
	XkbDescPtr keyboard, int keycode, XkbMapChangesPtr changes) const
{
	XkbSymMapPtr symMap = &keyboard->map->key_sym_map[keycode];
	// As wide as its widest type: a server refuses any other width.
	int width = 1;
	for (int group = 0; group < groups; group++) {
		width =
			std::max(width, int(keyboard->map->types[types[group]].num_levels));
	}
	KeySym* keySyms = XkbResizeKeySyms(keyboard, keycode, width * groups);
	XkbAction* keyActions = hasActions
		? XkbResizeKeyActions(keyboard, keycode, width * groups)
		: nullptr;
	if (!hasActions)
		keyboard->server->key_acts[keycode] = 0;
	// The resize copies the old width's entries; every one is set here.
	symMap->width = width;
	symMap->group_info = outOfRange | (groups & 0x0f);
	for (int group = 0; group < groups; group++) {
		symMap->kt_index[group] = types[group];
		for (int level = 0; level < width; level++) {
			bool held = level < int(syms[group].size());
			keySyms[group * width + level] =
				held ? syms[group][level] : NoSymbol;
			if (keyActions == nullptr)
				continue;
			XkbAction none = {};
			none.type = XkbSA_NoAction;
			keyActions[group * width + level] =
				held ? actions[group][level] : none;
		}
	}
	keyboard->server->c_explicit[keycode] = explicitParts;
	keyboard->map->modmap[keycode] = modifiers;
	changes->changed |= XkbKeySymsMask | XkbKeyActionsMask
		| XkbExplicitComponentsMask | XkbModifierMapMask;
	TakeKey(&changes->first_key_sym, &changes->num_key_syms, keycode);
	TakeKey(&changes->first_key_act, &changes->num_key_acts, keycode);
	TakeKey(&changes->first_key_explicit, &changes->num_key_explicit, keycode);
	TakeKey(&changes->first_modmap_key, &changes->num_modmap_keys, keycode);
}

int
XkbKeyImage::EffectiveGroup(int group) const
{
	if (group < groups || groups == 0)
		return group;
	switch (XkbOutOfRangeGroupAction(outOfRange)) {
		case XkbClampIntoRange:
			return groups - 1;
		case XkbRedirectIntoRange: {
			int target = XkbOutOfRangeGroupNumber(outOfRange);
			return target < groups ? target : 0;
		}
		default:
			return group % groups;
	}
}

bool
XkbKeyImage::operator==(const XkbKeyImage& other) const
{
	if (groups != other.groups || outOfRange != other.outOfRange
		|| hasActions != other.hasActions
		|| explicitParts != other.explicitParts || modifiers != other.modifiers)
		return false;
	for (int group = 0; group < groups; group++) {
		if (types[group] != other.types[group]
			|| !SameSyms(syms[group], other.syms[group])
			|| !SameActions(actions[group], other.actions[group]))
			return false;
	}
	return true;
}

} // namespace BPrivate
