// Compares the medians of the host benchmarks (Google Benchmark's JSON reports,
// one per executable) with their budgets; exits 1 when one is over budget or
// missing from the reports.
import { readFileSync } from 'node:fs';
import { checkBudgets, type Figure } from '../support/budgets';

// Keyed by the benchmark's name; medians of repeated runs.
const BUDGETS_MS: Record<string, number> = {
  BM_SaveProject2MB: 20,
  BM_ReadProject2MB: 20,
  SaveUnsignedShortcutOfTwoMillionBytes: 20,
  BM_SignAndStage1MB: 60,
};

interface Report {
  benchmarks: {
    run_name: string;
    aggregate_name?: string;
    real_time: number;
    time_unit: 'ns' | 'us' | 'ms' | 's';
  }[];
}

const MS_PER_UNIT = { ns: 1e-6, us: 1e-3, ms: 1, s: 1000 } as const;

const medians = new Map<string, number>();
for (const file of process.argv.slice(2)) {
  const report = JSON.parse(readFileSync(file, 'utf8')) as Report;
  for (const run of report.benchmarks) {
    if (run.aggregate_name !== 'median') continue;
    // "BM_X/repeats:15/real_time" is BM_X run with options.
    medians.set(run.run_name.split('/')[0], run.real_time * MS_PER_UNIT[run.time_unit]);
  }
}

const figures: Figure[] = [...medians].map(([name, ms]) => ({
  name,
  ms,
  budget: BUDGETS_MS[name],
}));
let within = checkBudgets(figures);
for (const name of Object.keys(BUDGETS_MS)) {
  if (!medians.has(name)) {
    console.log(`missing from the reports: ${name}`);
    within = false;
  }
}
process.exit(within ? 0 : 1);
