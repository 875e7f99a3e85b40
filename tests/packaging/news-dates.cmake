# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DNEWS_MODULE=<news.cmake> -DWORK=<folder> -P news-dates.cmake:
# release dates as the changelog and SOURCE_DATE_EPOCH take them, and dates
# not in the calendar, each of which must stop the reading of a NEWS file
# with a message that says what is wrong. With -DNEWS=<file> it only reads
# that file, as configuring does.
include(${NEWS_MODULE})
if(DEFINED NEWS)
  solarim_read_news(${NEWS} "Maker <maker@example.invalid>" READ)
  return()
endif()

set(failures 0)
# date | changelog trailer | seconds since 1970
set(good
  "1970-01-01|Thu, 1 Jan 1970 00:00:00 +0000|0"
  "1999-12-31|Fri, 31 Dec 1999 00:00:00 +0000|946598400"
  "2000-02-29|Tue, 29 Feb 2000 00:00:00 +0000|951782400"
  "2026-08-09|Sun, 9 Aug 2026 00:00:00 +0000|1786233600"
  "2026-12-20|Sun, 20 Dec 2026 00:00:00 +0000|1797724800"
  "2028-02-29|Tue, 29 Feb 2028 00:00:00 +0000|1835395200"
  "2100-03-01|Mon, 1 Mar 2100 00:00:00 +0000|4107542400")
foreach(case IN LISTS good)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 date)
  list(GET case 1 wanted_stamp)
  list(GET case 2 wanted_epoch)
  solarim_news_date("test" "${date}" stamp epoch)
  if(NOT stamp STREQUAL wanted_stamp OR NOT epoch STREQUAL wanted_epoch)
    message(SEND_ERROR "${date}: got '${stamp}' ${epoch}, wanted '${wanted_stamp}' ${wanted_epoch}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# date | what the message must say
set(bad
  "2026-02-31|'2026-02-31' is not a date: February 2026 has 28 days"
  "2100-02-29|'2100-02-29' is not a date: February 2100 has 28 days"
  "2026-04-31|'2026-04-31' is not a date: April 2026 has 30 days"
  "2026-01-00|'2026-01-00' is not a date: January 2026 has 31 days"
  "2026-13-01|'2026-13-01' is not a date: there is no month 13"
  "2026-00-10|'2026-00-10' is not a date: there is no month 0"
  "2026-1-01|'2026-1-01' is not a date YYYY-MM-DD"
  "20261220|'20261220' is not a date YYYY-MM-DD")
foreach(case IN LISTS bad)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 date)
  list(GET case 1 wanted)
  set(news ${WORK}/NEWS-${date}.md)
  file(WRITE ${news} "# News\n\n## 2.0.0 (2030-01-01)\n\n- Newer.\n\n## 1.0.0 (${date})\n\n- Older.\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DNEWS_MODULE=${NEWS_MODULE} -DNEWS=${news} -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake wraps a message at 80 columns.
  string(REGEX REPLACE "[ \t\n]+" " " said "${err}")
  string(FIND "${said}" "NEWS-${date}.md, release 1.0.0: ${wanted}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    message(SEND_ERROR "${date}: exit ${status}, wanted a failure saying \"${wanted}\"; said:\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
message(STATUS "news dates: ${failures} failed")
