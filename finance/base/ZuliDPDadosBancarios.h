#pragma once
// Two dialogs of the finance conversion. The first asks which office owns
// each bank account found in the cash accounts and keeps the answers in
// memory; the second completes the bank data of cash accounts that issued
// old cheques and writes it back in one transaction.
#include <platform/process_tab.h>

class TnDPDadosBancariosPessoaContaBanc : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TnDPDadosBancariosPessoaContaBanc(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void Executar() override;
  QString GetFormClass() const override { return QStringLiteral("TnFrmDPDadosBancariosPessoaContaBanc"); }

  // The bank accounts and their offices as saved; read by the conversion.
  platform::Dataset nContaEscrit;
  bool Gravou() const { return FGravouCDS; }
  // Copies the grid into nContaEscrit; a row without an office refuses the
  // whole save and leaves the list empty.
  void GravaDadosCDS();
  // What the form does once shown: answers whether it closes by itself
  // (no bank data at all, or one office that takes every row).
  bool DoPaint();

 private:
  bool FGravouCDS = false;
};

class TnDPDadosBancariosCaixaConta : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TnDPDadosBancariosCaixaConta(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  QString GetFormClass() const override { return QStringLiteral("TnFrmDPDadosBancariosCaixaConta"); }

  bool Gravou() const { return FGravouDB; }
  // Complete bank data: bank, agency, account and digit all given.
  static bool DadosCompletos(const platform::Dataset& ds);

  // Asked to close the form once saved.
  std::function<void()> OnFechar;

 private:
  void MarcarAtualizar();
  bool FGravouDB = false;
};
