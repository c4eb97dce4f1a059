#pragma once
// What the set-up worker reports while it reads the recorder's configuration. Called on the
// worker thread; a user-interface implementation passes the calls on to its own thread.
class CSetupProgress {
  public:
    virtual ~CSetupProgress() = default;
    virtual void SetRange(int upper) = 0;
    virtual void SetPos(int position) = 0;
    // The channel (counted from 1) whose configuration is read now.
    virtual void SetChannel(int number) = 0;
    // The worker has ended; it reports nothing after this.
    virtual void Finished() = 0;
};
