// The page's re-render in Chromium: the start and workspace screens with the
// sample project, and adding, moving and removing actions in projects of 100
// and 500 actions. Exits 1 when a median is over its budget.
//
//   npx tsx bench/ui/page-render.ts [runs]
import type { Page } from 'playwright-core';
import { launchChromium } from '../../e2e/browser/chromium';
import { serveDist } from '../../e2e/browser/serve-dist';
import {
  checkBudgets,
  CHROMIUM_EDIT_BUDGETS,
  type EditTimings,
  type Figure,
  measureEdits,
} from '../support/budgets';
import { EDIT_TIMINGS, RERENDER_TIMING } from '../support/page-timing';

const runs = Number(process.argv[2] ?? 41);

function run<T>(page: Page, body: string, ...args: unknown[]): Promise<T> {
  return page.evaluate(
    ({ body, args }) => new Function('args', `return (async () => {${body}})();`)(args),
    { body, args },
  ) as Promise<T>;
}

async function main(): Promise<void> {
  const server = await serveDist();
  const chromium = await launchChromium();
  const figures: Figure[] = [];
  try {
    const page = await chromium.browser.newPage({ viewport: { width: 900, height: 900 } });
    await page.goto(server.origin);
    await page.locator('#try-button').waitFor();
    for (const screen of ['start screen', 'workspace, sample project']) {
      if (screen !== 'start screen') await page.click('#try-button');
      const { first, rendered, laidOut } = await run<Record<string, number>>(
        page,
        RERENDER_TIMING,
        runs,
      );
      figures.push({ name: `${screen}: first re-render after opening`, ms: first });
      figures.push({ name: `${screen}: full re-render`, ms: rendered, budget: 2 });
      figures.push({ name: `${screen}: click to layout`, ms: laidOut });
    }
    figures.push(
      ...(await measureEdits(CHROMIUM_EDIT_BUDGETS, (projectText) =>
        run<EditTimings>(page, EDIT_TIMINGS, projectText, runs),
      )),
    );
  } finally {
    await chromium.close();
    await server.close();
  }
  process.exit(checkBudgets(figures) ? 0 : 1);
}

void main();
