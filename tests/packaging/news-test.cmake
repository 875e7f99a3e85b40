# SPDX-FileCopyrightText: 2026 ソラリム制作室
#
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DNEWS_MODULE=<news.cmake> -DFIXTURE=<NEWS file> -P news-test.cmake:
# the changelog and the AppStream notes made from the fixture, word for word.
include(${NEWS_MODULE})
solarim_read_news(${FIXTURE} "Maker <maker@example.invalid>" NEWS)

function(expect what got wanted)
  if(NOT got STREQUAL wanted)
    message(SEND_ERROR "${what}:\n--- got\n${got}--- wanted\n${wanted}---")
  endif()
endfunction()

expect("newest version" "${NEWS_VERSION}\n" "2.0.0\n")
expect("its date" "${NEWS_DATE}\n" "2028-02-29\n")
expect("changelog" "${NEWS_CHANGELOG}" [=[solarim (2.0.0) unstable; urgency=medium

  Two paragraphs; this one with <markup> & a semicolon.
  A second [bracketed] one.
  * An item long enough to be wrapped in the changelog, with code that loses
    its backticks and a word that goes on.
  * A short one.

 -- Maker <maker@example.invalid>  Tue, 29 Feb 2028 00:00:00 +0000

solarim (1.0.0) unstable; urgency=medium

  * Only an item.

 -- Maker <maker@example.invalid>  Fri, 1 Jan 2027 00:00:00 +0000
]=])
expect("AppStream releases" "${NEWS_RELEASES}" [=[    <release version="2.0.0" date="2028-02-29">
      <description>
        <p>Two paragraphs; this one with &lt;markup&gt; &amp; a semicolon.</p>
        <p>A second [bracketed] one.</p>
        <ul>
          <li>An item long enough to be wrapped in the changelog, with code that loses its backticks and a word that goes on.</li>
          <li>A short one.</li>
        </ul>
      </description>
    </release>
    <release version="1.0.0" date="2027-01-01">
      <description>
        <ul>
          <li>Only an item.</li>
        </ul>
      </description>
    </release>
]=])
