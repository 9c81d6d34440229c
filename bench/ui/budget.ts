// Budget check shared by the page benchmarks: prints the median (the figure a
// budget is set on) and fails the benchmark above it.
import { expect } from 'vitest';

export function expectMedianWithin(label: string, latency: { p50: number }, budgetMs: number): void {
  console.info(`${label}: median ${latency.p50.toFixed(2)} ms (budget ${budgetMs} ms)`);
  expect(latency.p50).toBeLessThanOrEqual(budgetMs);
}
