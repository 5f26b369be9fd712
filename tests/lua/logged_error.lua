-- An error logged without a script error: printed by marlin script, and with --fail-on-error
-- the exit status is 1.
Debug.LogError("disk full while saving")
print("logged_error: done")
