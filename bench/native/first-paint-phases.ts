// What the entry page's own loading screen costs at the first paint, part by
// part, reported only. A bare WebKitGTK window with script off loads the
// built page (dist/, over HTTP) as it is, and again with one part of its
// style sheet left out each time, painting as the application does on this
// machine; the bare window's one-line page is the reference. Taken in turn,
// so all see the same machine; the difference of each median from the page
// as built is what that part costs.
//
//   npx tsx bench/native/first-paint-phases.ts [runs]
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serveDist } from '../../e2e/browser/serve-dist';
import { NativeHarness } from '../../e2e/support/native-app';
import { median } from '../support/budgets';
import { AS_THE_APPLICATION_PAINTS, BARE_WINDOW, onScreen } from './on-screen';

/** Each part, and how the built style sheet reads without it. */
const PARTS: [string, (css: string) => string][] = [
  ["without the cards' shadows", (css) => css.replace(/box-shadow:[^;}]*/g, 'box-shadow:none')],
  [
    'without the background gradient (its middle colour instead)',
    (css) => css.replace(/radial-gradient\([^;}]*\)/g, '#efeade'),
  ],
  [
    'with one generic font family instead of the font stack',
    (css) => css.replace(/font-family:[^;}]*/g, 'font-family:sans-serif'),
  ],
  ["without the spinner's animation", (css) => css.replace(/animation:[^;}]*/g, 'animation:none')],
];

/** The page as built, then without each part in turn, then without all of them. */
const WITHOUT: [string, (css: string) => string][] = [
  ['the page as built', (css) => css],
  ...PARTS,
  ['without all four', (css) => PARTS.reduce((sheet, [, rewrite]) => rewrite(sheet), css)],
];

/** A copy of dist/ with one entry page per part: `variant-N.html`. */
function variantsOfDist(): string {
  const root = mkdtempSync(join(tmpdir(), 'flowkiln-phases-'));
  cpSync('dist', root, { recursive: true });
  const sheet = readdirSync(join(root, 'assets')).find((name) => name.endsWith('.css'));
  if (sheet === undefined) throw new Error('The built page has no style sheet.');
  const css = readFileSync(join(root, 'assets', sheet), 'utf8');
  const html = readFileSync(join(root, 'index.html'), 'utf8');
  WITHOUT.forEach(([, rewrite], index) => {
    writeFileSync(join(root, 'assets', `variant-${index}.css`), rewrite(css));
    writeFileSync(join(root, `variant-${index}.html`), html.replace(sheet, `variant-${index}.css`));
  });
  return root;
}

async function main(): Promise<void> {
  const runs = Number(process.argv[2] ?? 10);
  const root = variantsOfDist();
  const harness = new NativeHarness();
  await harness.start();
  const server = await serveDist(root);
  const bare: number[] = [];
  const times: number[][] = WITHOUT.map(() => []);
  try {
    for (let run = 0; run < runs; run += 1) {
      bare.push((await onScreen(harness, [BARE_WINDOW])).firstPaint);
      for (const [index] of WITHOUT.entries()) {
        const page = `${server.origin}/variant-${index}.html`;
        const command = [BARE_WINDOW, '--no-script', page];
        const painted = await onScreen(harness, command, ['--card'], AS_THE_APPLICATION_PAINTS);
        times[index].push(painted.firstPaint);
      }
    }
  } finally {
    await harness.stop();
    await server.close();
    rmSync(root, { recursive: true, force: true });
  }
  const asBuilt = median(times[0]);
  console.log(`bare WebKitGTK window, one-line page: median ${median(bare).toFixed(0)} ms`);
  WITHOUT.forEach(([name], index) => {
    const figure = median(times[index]);
    const saved = index === 0 ? '' : `, ${(asBuilt - figure).toFixed(0)} ms less than as built`;
    console.log(
      `the loading screen ${name}: median ${figure.toFixed(0)} ms over ${runs} runs ` +
        `(${(figure / median(bare)).toFixed(2)} of the bare window${saved})`,
    );
  });
}

await main();
