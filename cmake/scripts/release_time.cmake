# The one time every file in a package carries, so that two builds of one
# commit give the same bytes: SOURCE_DATE_EPOCH where set, else the
# release's, as its title gives it; in UTC, which DOS takes as it stands.
# Sets release_time, for touch -d and tar --mtime.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(release_time "@$ENV{SOURCE_DATE_EPOCH}")
else()
  set(release_time "2000-01-04 22:00:00")
endif()
set(ENV{TZ} UTC)
