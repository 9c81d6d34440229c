// Whether the cards' backdrop blur showed anything: in the real window under
// Xvfb, the start screen and the workspace with the sample project are taken
// as they are, again a moment later, with the blur put back by a style of the
// page's own, and once more after it went again (the same screen painted
// anew), each from the screen as the window shows it (WebDriver's screenshot
// gives the same pixels here). Prints, for each pair, the
// largest difference of one colour channel (in levels of 255), the number of
// pixels that differ at all, and those that differ by more than 2 and more
// than 10 levels. Figures only; the pictures stay in OUTPUT_DIR.
//
//   npx tsx bench/native/blur-proof.ts [OUTPUT_DIR] [STYLE]
//
// STYLE, when given, is put back instead of the blur: another earlier look
// to compare with the page as it is.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { NativeHarness } from '../../e2e/support/native-app';
import type { Session } from '../../e2e/support/webdriver';
import { topLevelWindows } from '../../e2e/support/x11';
import { readPng } from '../support/png';

// The cards' style before the blur was taken off.
const CARD_BLUR = '.card { backdrop-filter: blur(18px); -webkit-backdrop-filter: blur(18px); }';
const PUT_BACK = process.argv[3] ?? CARD_BLUR;
// Between the two pictures of an unchanged screen.
const MOMENT_MS = 1000;

interface Difference {
  maxChannel: number;
  pixels: number;
  over2: number;
  over10: number;
}

function difference(first: string, second: string): Difference {
  const [a, b] = [readPng(first), readPng(second)];
  if (a.width !== b.width || a.height !== b.height) throw new Error('The pictures differ in size.');
  const found = { maxChannel: 0, pixels: 0, over2: 0, over10: 0 };
  for (let at = 0; at < a.rgb.length; at += 3) {
    const most = Math.max(
      Math.abs(a.rgb[at] - b.rgb[at]),
      Math.abs(a.rgb[at + 1] - b.rgb[at + 1]),
      Math.abs(a.rgb[at + 2] - b.rgb[at + 2]),
    );
    found.maxChannel = Math.max(found.maxChannel, most);
    if (most > 0) found.pixels += 1;
    if (most > 2) found.over2 += 1;
    if (most > 10) found.over10 += 1;
  }
  return found;
}

function describe({ maxChannel, pixels, over2, over10 }: Difference): string {
  return (
    `max channel difference ${String(maxChannel).padStart(3)}, ${String(pixels).padStart(6)} pixels differ, ` +
    `${String(over2).padStart(5)} by more than 2 levels, ${String(over10).padStart(4)} by more than 10`
  );
}

/** Waits for `selector`, then until the screen has been still for a moment (no caret blinks). */
async function settled(session: Session, selector: string): Promise<void> {
  await session.evaluate(
    `while (!document.querySelector(args[0])) await new Promise((r) => setTimeout(r, 20));
     document.activeElement?.blur();
     window.scrollTo(0, 0);
     await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 1000)));`,
    selector,
  );
}

async function setBlur(session: Session, on: boolean): Promise<void> {
  const applied = await session.evaluate<string>(
    `const [on, rule] = args;
     document.querySelector('#bench-card-blur')?.remove();
     if (on) {
       const style = document.createElement('style');
       style.id = 'bench-card-blur';
       style.textContent = rule;
       document.head.append(style);
     }
     const card = getComputedStyle(document.querySelector('.card'));
     const filter = card.backdropFilter || card.webkitBackdropFilter || 'none';
     await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 1000)));
     return filter;`,
    on,
    PUT_BACK,
  );
  if (PUT_BACK === CARD_BLUR && on !== applied.includes('blur')) {
    throw new Error(`The cards' backdrop filter is ${applied}.`);
  }
}

async function main(): Promise<void> {
  const out = process.argv[2] ?? mkdtempSync(join(tmpdir(), 'blur-proof-'));
  mkdirSync(out, { recursive: true });
  const harness = new NativeHarness();
  await harness.start();
  try {
    const session = await harness.launch();
    try {
      // The application's window: the largest one with a title.
      const [window] = topLevelWindows(harness.display).sort(
        (a, b) => b.width * b.height - a.width * a.height,
      );
      if (!window) throw new Error('The application has no window.');
      const shoot = (name: string) => {
        const file = join(out, `${name}.png`);
        execFileSync('import', ['-silent', '-window', window.id, `PNG24:${file}`], {
          env: { ...process.env, DISPLAY: harness.display },
        });
        return file;
      };
      // Until the window shows the same picture twice: a loaded machine can
      // put the screen on the window a while after the page painted it.
      const shownOnScreen = async (name: string) => {
        let last = shoot(name);
        for (let attempt = 0; attempt < 20; attempt += 1) {
          await new Promise((resolve) => setTimeout(resolve, 500));
          const next = shoot(name);
          if (difference(last, next).pixels === 0) return next;
          last = next;
        }
        throw new Error(`The window kept changing on the ${name}.`);
      };
      for (const [screen, selector, open] of [
        ['start-screen', '#try-button', ''],
        ['workspace', '#shortcut-form', `document.querySelector('#try-button').click()`],
      ] as const) {
        if (open) await session.execute(open);
        await settled(session, selector);
        const plain = await shownOnScreen(`${screen}-no-blur`);
        await new Promise((resolve) => setTimeout(resolve, MOMENT_MS));
        const again = shoot(`${screen}-no-blur-again`);
        await setBlur(session, true);
        const blurred = await shownOnScreen(`${screen}-blur`);
        await setBlur(session, false);
        const repainted = await shownOnScreen(`${screen}-no-blur-repainted`);
        for (const [pair, other] of [
          ['the same screen a moment apart', again],
          ['the same screen painted anew', repainted],
          [
            PUT_BACK === CARD_BLUR
              ? "with and without the cards' blur"
              : 'with and without the style put back',
            blurred,
          ],
        ] as const) {
          console.log(`${screen}, ${pair}:`.padEnd(52) + describe(difference(plain, other)));
        }
      }
      console.log(`screenshots in ${out}`);
    } finally {
      await session.close();
    }
  } finally {
    await harness.stop();
  }
}

await main();
