import { describe, expect, it } from "vitest";
import { talentCatalogue } from "./talentCatalogue";
import { cardNumber, departmentCounts, searchTalent, TALENT_PAGE, talentPage } from "./talentSearch";

const ids = (query: string, department: Parameters<typeof searchTalent>[2] = "all") => searchTalent(talentCatalogue, query, department).map((blueprint) => blueprint.id);
const CODE_REVIEWER = "agency-agents/engineering/code-reviewer";

describe("searchTalent", () => {
  it.each([
    ["two words in the order of the record", "review code", CODE_REVIEWER, true],
    ["the same words reversed", "code review", CODE_REVIEWER, true],
    ["capitals and surrounding blanks", "  REVIEW   Code ", CODE_REVIEWER, true],
    ["a capitalised name", "LEDGER", "agency-agents/finance/bookkeeper-controller", true],
    ["a Chinese name", "账衡", "agency-agents/finance/bookkeeper-controller", true],
    ["a suggested tool", "open_browser", "agency-agents/design/ui-designer", true],
    ["words from the private mission only", "Working contract", CODE_REVIEWER, false],
    ["eight matching words and a ninth that matches nothing", "code review code review code review code review zzzz", CODE_REVIEWER, true],
    ["a word that matches nothing among the first eight", "zzzz code review", CODE_REVIEWER, false],
  ])("%s", (_, query, id, found) => {
    expect(ids(query).includes(id)).toBe(found);
  });

  it("filters by department in catalogue order, curated blueprints first", () => {
    const finance = searchTalent(talentCatalogue, "", "finance");
    expect(finance).toHaveLength(15);
    expect(finance.slice(0, 3).map((blueprint) => blueprint.name.en)).toEqual(["Ledger", "Forecast", "Voucher"]);
    const order = finance.map((blueprint) => talentCatalogue.indexOf(blueprint));
    expect(order).toEqual([...order].sort((a, b) => a - b));
  });

  it("an empty query keeps the whole catalogue", () => {
    expect(searchTalent(talentCatalogue, "   ", "all")).toHaveLength(308);
  });
});

describe("departmentCounts", () => {
  it("counts the whole catalogue, whatever the search shows", () => {
    const counts = departmentCounts(talentCatalogue);
    expect([counts.get("all"), counts.get("finance"), counts.get("engineering"), counts.get("legal")]).toEqual([308, 15, 65, 2]);
  });
});

describe("paging", () => {
  it.each([
    [308, TALENT_PAGE, 48, 260],
    [308, 2 * TALENT_PAGE, 96, 212],
    [15, TALENT_PAGE, 15, 0],
    [0, TALENT_PAGE, 0, 0],
  ])("%i results with a limit of %i show %i and leave %i", (size, limit, shown, remaining) => {
    const page = talentPage(Array.from({ length: size }, (_, index) => index), limit);
    expect([page.shown.length, page.remaining]).toEqual([shown, remaining]);
  });

  it.each([
    [0, "NO. 01"],
    [8, "NO. 09"],
    [99, "NO. 100"],
  ])("card %i is numbered %s", (index, label) => {
    expect(cardNumber(index)).toBe(label);
  });
});
