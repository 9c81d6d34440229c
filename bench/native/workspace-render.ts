// The workspace in the real window: adding, moving and removing actions in
// projects of 100 and 500 actions, and Validate of 500 actions from the click
// to the painted notice, with the file written into Downloads. Exits 1 when a
// median is over its budget.
//
//   npx tsx bench/native/workspace-render.ts [runs]
import { NativeHarness } from '../../e2e/support/native-app';
import { checkBudgets, type EditTimings, type Figure, measureEdits } from '../support/budgets';
import { EDIT_TIMINGS, projectOf, VALIDATE_TIMING } from '../support/page-timing';

const runs = Number(process.argv[2] ?? 15);

async function main(): Promise<void> {
  const harness = new NativeHarness();
  await harness.start();
  const figures: Figure[] = [];
  try {
    const session = await harness.launch();
    try {
      await session.evaluate(
        `while (!document.querySelector('#try-button')) await new Promise((r) => setTimeout(r, 20));
         document.querySelector('#try-button').click();`,
      );
      figures.push(
        ...(await measureEdits((projectText) =>
          session.evaluate<EditTimings>(EDIT_TIMINGS, projectText, runs),
        )),
      );
      figures.push({
        name: 'Validate of 500 actions, click to painted notice, file written',
        ms: await session.evaluate<number>(VALIDATE_TIMING, projectOf(500), runs),
        budget: 100,
      });
    } finally {
      await session.close();
    }
  } finally {
    await harness.stop();
  }
  process.exit(checkBudgets(figures) ? 0 : 1);
}

void main();
