-- The tests' private session has no devices but its null sink: the sound
-- cards, cameras and their reservations stay the desktop's.
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
