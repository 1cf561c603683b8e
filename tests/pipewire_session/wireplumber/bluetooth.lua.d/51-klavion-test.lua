-- The tests' private session leaves Bluetooth devices to the desktop.
bluez_monitor.enabled = false
