# The controls' sources, relative to kit/interface; added to kit_interface.
list(APPEND kit_interface_controls_sources
)
