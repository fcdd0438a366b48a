// Placeholder translation unit until the first tag dialog lands.
