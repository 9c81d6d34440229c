// The texts of staged builds: when a link works until, when a build was
// staged, its size and action count. Times are the user's local time, always
// with the day: a bare clock time would read the same as now.

// English names for the days and months, as every other text of the page is
// English; the clock is the 24-hour one, which cannot be misread. Made on
// first use: a formatter loads the engine's locale data, some megabytes that
// the start screen never needs.
let dayAndTime: Intl.DateTimeFormat | undefined;

function dayAndTimeFormat(): Intl.DateTimeFormat {
  dayAndTime ??= new Intl.DateTimeFormat('en-GB', {
    weekday: 'short',
    day: 'numeric',
    month: 'short',
    year: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
    hourCycle: 'h23',
  });
  return dayAndTime;
}

function parts(
  date: Date,
): Record<'weekday' | 'day' | 'month' | 'year' | 'hour' | 'minute', string> {
  const found = Object.fromEntries(
    dayAndTimeFormat()
      .formatToParts(date)
      .map((part) => [part.type, part.value]),
  );
  return {
    weekday: found.weekday ?? '',
    day: found.day ?? '',
    month: found.month ?? '',
    year: found.year ?? '',
    hour: found.hour ?? '',
    minute: found.minute ?? '',
  };
}

/**
 * "Thu 17 Dec, 14:05" in the current year, "Thu 17 Dec 2026, 14:05" in any
 * other, in local time.
 */
export function buildTimeText(iso: string, now: Date = new Date()): string {
  const date = new Date(iso);
  const p = parts(date);
  const year = date.getFullYear() === now.getFullYear() ? '' : ` ${p.year}`;
  return `${p.weekday} ${p.day} ${p.month}${year}, ${p.hour}:${p.minute}`;
}

/** "Works until Thu 17 Dec, 14:05." */
export function linkExpiryText(expiresAt: string, now: Date = new Date()): string {
  return `Works until ${buildTimeText(expiresAt, now)}.`;
}

/** "812 bytes", "12.3 KB", "1.5 MB" (units of 1024); nothing for a build without a size. */
export function buildSizeText(bytes: number | undefined): string | undefined {
  if (bytes === undefined) return undefined;
  if (bytes < 1024) return bytes === 1 ? '1 byte' : `${bytes} bytes`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}

/** "1 Apple action", "3 Apple actions". */
export function appleActionCountText(count: number): string {
  return count === 1 ? '1 Apple action' : `${count} Apple actions`;
}

/** The delete dialog's question. */
export function deleteBuildQuestion(
  name: string,
  createdAt: string,
  now: Date = new Date(),
): string {
  return `Delete the build “${name}” staged ${buildTimeText(createdAt, now)}? The file in your Downloads folder stays.`;
}
