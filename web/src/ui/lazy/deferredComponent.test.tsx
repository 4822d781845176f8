// @vitest-environment happy-dom
import { Component, type ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { renderDom, settle, textOf, type Rendered } from "../../testing/renderDom";
import { deferredComponent } from "./deferredComponent";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
  vi.restoreAllMocks();
});

function Greeting({ name }: { name: string }) {
  return <p>Hello {name}</p>;
}

class Boundary extends Component<{ children: ReactNode }, { error: string | null }> {
  override state = { error: null as string | null };
  static getDerivedStateFromError(error: Error) {
    return { error: error.message };
  }
  override render() {
    return this.state.error === null ? this.props.children : <p role="alert">{this.state.error}</p>;
  }
}

function held() {
  let resolve!: (component: typeof Greeting) => void;
  const load = vi.fn(() => new Promise<typeof Greeting>((ok) => (resolve = ok)));
  return { load, release: () => resolve(Greeting) };
}

describe("deferredComponent", () => {
  it("shows the fallback until the code has loaded, loading it once for every use", async () => {
    const { load, release } = held();
    const Deferred = deferredComponent(load, ({ name }) => <p>Loading {name}</p>);
    rendered = await renderDom(
      <>
        <Deferred name="Mira" />
        <Deferred name="Jun" />
      </>,
    );
    expect(textOf(rendered.container)).toBe("Loading MiraLoading Jun");
    release();
    await settle();
    expect(textOf(rendered.container)).toBe("Hello MiraHello Jun");
    expect(load).toHaveBeenCalledOnce();
  });

  it("renders a preloaded component in its first commit", async () => {
    const { load, release } = held();
    const Deferred = deferredComponent(load, () => <p>Loading</p>);
    const preloaded = Deferred.preload();
    release();
    await preloaded;
    rendered = await renderDom(<Deferred name="Mira" />);
    expect(textOf(rendered.container)).toBe("Hello Mira");
  });

  it("hands a failed load to the error boundary, and a later use loads again", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const load = vi.fn<() => Promise<typeof Greeting>>().mockRejectedValueOnce(new Error("module gone")).mockResolvedValue(Greeting);
    const Deferred = deferredComponent(load);
    rendered = await renderDom(
      <Boundary>
        <Deferred name="Mira" />
      </Boundary>,
    );
    await settle();
    expect(textOf(rendered.container.querySelector("[role=alert]"))).toBe("module gone");

    await Deferred.preload();
    expect(load).toHaveBeenCalledTimes(2);
  });
});
