// What a test does to the page, the same in Chromium (playwright-core) and in
// the real window (WebKitWebDriver), so one set of checks runs in both.
import { until } from './native-app';

export interface PageDriver {
  /** Runs an async function body in the page with `args`; its value comes back as JSON. */
  run<T>(body: string, ...args: unknown[]): Promise<T>;
  /** Clicks the element, once it is shown. */
  click(selector: string): Promise<void>;
  /** Replaces a field's text as typing does, with the events a browser fires. */
  type(selector: string, text: string): Promise<void>;
  /** A real key press, to whatever has the focus: "F8", "Shift+F8". */
  press(key: string): Promise<void>;
  /** Imports a project file of that name and text through Import, as a user picks it. */
  importProject(fileName: string, text: string): Promise<void>;
  /** A PNG of the view, scrolled to show the element in its middle. */
  screenshot(selector: string): Promise<Uint8Array>;
}

/** Waits until the body gives a value other than null. */
export function waitInPage<T>(
  driver: PageDriver,
  body: string,
  what: string,
  ...args: unknown[]
): Promise<T> {
  return until(async () => (await driver.run<T | null>(body, ...args)) ?? undefined, what);
}

export function shownIn(driver: PageDriver, selector: string): Promise<true> {
  return waitInPage(
    driver,
    'return document.querySelector(args[0]) ? true : null',
    selector,
    selector,
  );
}

export interface Notice {
  kind: string;
  text: string;
}

/** The workspace's notices, as their kinds and texts. */
export function notices(driver: PageDriver): Promise<Notice[]> {
  return driver.run(
    `return [...document.querySelectorAll('.workspace-card .notice[role]')].map((notice) => ({
       kind: notice.classList[1],
       text: notice.textContent.trim(),
     }));`,
  );
}

/**
 * Does `act` and waits for a notice of the workspace that was not on screen
 * before it: each notice shown is a new element.
 */
export async function nextNotice(driver: PageDriver, act: () => Promise<void>): Promise<Notice> {
  await driver.run(
    `window.previousNotices = new Set(document.querySelectorAll('.workspace-card .notice[role]'))`,
  );
  await act();
  return waitInPage(
    driver,
    `const notice = [...document.querySelectorAll('.workspace-card .notice[role]')].find(
       (element) => !window.previousNotices.has(element));
     return notice ? { kind: notice.classList[1], text: notice.textContent.trim() } : null;`,
    'a new notice',
  );
}

export const VALIDATE = '.build-bar [data-build-mode="validate"]';
export const SIGN = '.build-bar [data-build-mode="sign"]';
