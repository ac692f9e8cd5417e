// The demo office's accounting tables.
