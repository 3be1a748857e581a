# The controls' sources, relative to kit/interface; added to kit_interface.
list(APPEND kit_interface_controls_sources
	Alert.cpp
	AlertView.cpp
	Box.cpp
	Button.cpp
	Control.cpp
	ControlLook.cpp
	Invoker.cpp
	ListItem.cpp
	ListView.cpp
	Menu.cpp
	MenuBar.cpp
	MenuItem.cpp
	MenuPopup.cpp
	RadioButton.cpp
	ScrollBar.cpp
	ScrollView.cpp
	StringItem.cpp
	StringView.cpp
	TextControl.cpp
	TextView.cpp
)
